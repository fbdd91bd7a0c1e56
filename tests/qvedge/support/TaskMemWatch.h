#pragma once
// Follows blocks of the COM task allocator (CoTaskMemAlloc) until whoever holds them frees
// them, through a malloc spy registered while the watch lives. Blocks freed before the
// watch began, or never followed, do not count.
#include "framework/Win.h"

class TaskMemWatch {
public:
    TaskMemWatch();
    ~TaskMemWatch();
    TaskMemWatch(const TaskMemWatch&) = delete;
    TaskMemWatch& operator=(const TaskMemWatch&) = delete;

    // False when the spy could not be registered.
    bool watching() const { return registered; }
    // From now on a free of the block counts.
    void follow(const void* block);
    // The followed blocks not freed yet.
    size_t unfreed() const;

private:
    bool registered = false;
};
