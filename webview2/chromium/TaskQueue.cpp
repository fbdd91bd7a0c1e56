/*
 * Runs pushed tasks in order on one detached thread that holds its own shared reference to State,
 * so State outlives the TaskQueue. The destructor only sets stopping and wakes the thread, which
 * first drains every task already queued and then returns. push and the thread meet only under
 * State's mutex.
 */
#include "webview2/chromium/TaskQueue.h"

#include "framework/Win.h"

DWORD WINAPI TaskQueue::threadMain(void* self)
{
    // Takes over the heap copy of the shared_ptr made in the constructor, and frees it when the
    // thread returns.
    std::unique_ptr<std::shared_ptr<State>> owned(static_cast<std::shared_ptr<State>*>(self));
    State& queue = **owned;
    std::unique_lock<std::mutex> lock(queue.mutex);
    for (;;) {
        queue.changed.wait(lock, [&] { return queue.stopping || !queue.tasks.empty(); });
        // The queue can be empty here only when stopping is set, so tasks queued before
        // destruction still run.
        if (queue.tasks.empty())
            return 0;
        std::function<void()> task = std::move(queue.tasks.front());
        queue.tasks.pop_front();
        lock.unlock();
        // A task's failure is its owner's to handle; the queue goes on, and the process with it.
        try {
            task();
        } catch (...) {
        }
        // What the task holds goes before the next one starts.
        task = nullptr;
        lock.lock();
    }
}

TaskQueue::TaskQueue() : state(std::make_shared<State>())
{
    // If CreateThread fails, this copy is deleted and running stays false, so push refuses every
    // task.
    auto* held = new std::shared_ptr<State>(state);
    std::lock_guard<std::mutex> lock(state->mutex);
    HANDLE thread = CreateThread(nullptr, 0, threadMain, held, 0, nullptr);
    if (thread) {
        CloseHandle(thread);
        state->running = true;
    } else {
        delete held;
    }
}

TaskQueue::~TaskQueue()
{
    std::lock_guard<std::mutex> lock(state->mutex);
    state->stopping = true;
    state->changed.notify_all();
}

bool TaskQueue::push(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(state->mutex);
    if (!state->running)
        return false;
    state->tasks.push_back(std::move(task));
    state->changed.notify_all();
    return true;
}
