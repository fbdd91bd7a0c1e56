#include "tests/qvedge/support/DeletionWatch.h"

#include <cstdlib>
#include <new>

namespace {

thread_local const void* watchedObject = nullptr;
thread_local int watchedDeletions = 0;

// Frees the watched object's memory, kept since its first deletion, and stops watching.
void release()
{
    if (watchedObject && watchedDeletions > 0)
        std::free(const_cast<void*>(watchedObject));
    watchedObject = nullptr;
    watchedDeletions = 0;
}

} // namespace

// Replace the library's operator delete for the whole test executable; blocks come from
// malloc (AllocationFailure.cpp's operator new), so everything else is freed as before.
void operator delete(void* block) noexcept
{
    if (block && block == watchedObject) {
        ++watchedDeletions;
        return;
    }
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}

DeletionWatch::~DeletionWatch()
{
    release();
}

void DeletionWatch::watch(const void* object)
{
    release();
    watchedObject = object;
}

const void* DeletionWatch::watched() const
{
    return watchedObject;
}

int DeletionWatch::deletions() const
{
    return watchedDeletions;
}
