/*
 * Counts CoTaskMemAlloc blocks not yet freed, through one process-wide IMallocSpy. Each
 * TaskMemWatch clears the followed list and registers the spy; follow adds an address, and each
 * free or reallocation the spy sees removes that address. unfreed reports how many remain. The
 * destructor clears the list and revokes the spy. A mutex guards the list, because frees can come
 * from any thread.
 */
#include "tests/qvedge/support/TaskMemWatch.h"

#include <objidl.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The spy stays for the process: COM keeps a spy registered, and calls it, until every
// block allocated while it was registered has been freed, which a block that a program
// under test never frees prevents.
class FreeSpy final : public IMallocSpy {
public:
    // Answers only IUnknown and IMallocSpy.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, __uuidof(IMallocSpy)))
            return E_NOINTERFACE;
        *out = static_cast<IMallocSpy*>(this);
        return S_OK;
    }
    // The spy is a static object, so COM's reference counts are fixed values and never lead to its
    // deletion.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    // The size and block pass through unchanged: the spy adds no header of its own.
    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T size) override { return size; }
    void* STDMETHODCALLTYPE PostAlloc(void* block) override { return block; }
    void* STDMETHODCALLTYPE PreFree(void* block, BOOL) override
    {
        freed(block);
        return block;
    }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    // A reallocation counts as a free of the old block, whose address no longer names the followed
    // block; the request passes on unchanged.
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* block, SIZE_T size, void** request, BOOL) override
    {
        freed(block);
        *request = block;
        return size;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* block, BOOL) override { return block; }
    void* STDMETHODCALLTYPE PreGetSize(void* block, BOOL) override { return block; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T size, BOOL) override { return size; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* block, BOOL) override { return block; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int allocated) override { return allocated; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}

    void follow(const void* block)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        followed.push_back(block);
    }
    size_t unfreed() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return followed.size();
    }
    void forget()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        followed.clear();
    }

private:
    void freed(const void* block)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Only the first match is erased, so a block followed twice needs two frees to stop
        // counting.
        const auto found = std::find(followed.begin(), followed.end(), block);
        if (found != followed.end())
            followed.erase(found);
    }

    mutable std::mutex mutex;
    std::vector<const void*> followed;
};

FreeSpy& spy()
{
    // A function-local static, made on first use and kept until the process ends, as COM may still
    // call it.
    static FreeSpy instance;
    return instance;
}

} // namespace

TaskMemWatch::TaskMemWatch()
{
    // Clearing before registering keeps blocks followed by an earlier watch from counting.
    spy().forget();
    const HRESULT hr = CoRegisterMallocSpy(&spy());
    // Still registered from an earlier watch whose blocks outlived it: the one spy is ours.
    registered = SUCCEEDED(hr) || hr == CO_E_OBJISREG;
}

TaskMemWatch::~TaskMemWatch()
{
    // Revoking's result is ignored; if COM keeps the spy, later frees find nothing in the cleared
    // list.
    spy().forget();
    CoRevokeMallocSpy();
}

void TaskMemWatch::follow(const void* block)
{
    spy().follow(block);
}

size_t TaskMemWatch::unfreed() const
{
    return spy().unfreed();
}
