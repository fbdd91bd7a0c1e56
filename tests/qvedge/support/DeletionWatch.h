#pragma once
// Counts the deletions of one object of this thread through the test executable's operator
// delete. The object's memory is kept until the watch ends, so that a second deletion is
// counted rather than freeing a block twice.
class DeletionWatch {
public:
    DeletionWatch() = default;
    ~DeletionWatch();
    DeletionWatch(const DeletionWatch&) = delete;
    DeletionWatch& operator=(const DeletionWatch&) = delete;

    // Watches the object from now on, in place of any watched before.
    void watch(const void* object);
    const void* watched() const;
    int deletions() const;
};
