#include "qvedge/display/InputHooks.h"

#include "common/Logger.h"

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

OwnedHook keyboardHook;
OwnedHook mouseHook;
std::atomic<HWND> hookTargetWindow{nullptr};
HINSTANCE hookInstance = nullptr;
POINT mouseStartPoint = {0, 0};
std::atomic<const int*> hookExitConditions{nullptr};

namespace {

// Wakes the hook thread for a task handed over through HookThread::run.
constexpr UINT WM_HOOK_TASK = WM_APP + 1;

// The thread the hooks live on. The system calls a low-level hook on the thread that
// installed it, while that thread retrieves messages: this one only waits in GetMessage,
// installs and removes the hooks when asked, and ends when asked.
class HookThread {
public:
    HookThread() = default;
    HookThread(const HookThread&) = delete;
    HookThread& operator=(const HookThread&) = delete;
    ~HookThread() { stop(); }

    // Runs the task on the thread, started first when it does not run; returns once done.
    void run(const std::function<void()>& task)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (worker.joinable() || start(lock)) {
            changed.wait(lock, [this] { return !pending; });
            pending = &task;
            if (PostThreadMessageA(threadId, WM_HOOK_TASK, 0, 0)) {
                changed.wait(lock, [&] { return pending != &task; });
                return;
            }
            pending = nullptr;
        }
        // Hooks on the caller's thread still end the show, if late; none would not.
        lock.unlock();
        task();
    }

    // Ends the thread, which removes its hooks on the way out; returns once it has ended.
    void stop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!worker.joinable())
            return;
        PostThreadMessageA(threadId, WM_QUIT, 0, 0);
        lock.unlock();
        worker.join();
        lock.lock();
        threadId = 0;
    }

private:
    bool start(std::unique_lock<std::mutex>& lock)
    {
        try {
            worker = std::thread([this] { main(); });
        } catch (const std::system_error&) {
            return false;
        }
        changed.wait(lock, [this] { return threadId != 0; });
        return true;
    }

    void main()
    {
        // A busy machine must not starve the one thread every input event waits for.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
        MSG message;
        // The queue exists before anyone posts to it.
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        {
            std::lock_guard<std::mutex> lock(mutex);
            threadId = GetCurrentThreadId();
        }
        changed.notify_all();
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            if (message.hwnd == nullptr && message.message == WM_HOOK_TASK)
                runPending();
        }
        keyboardHook.Reset();
        mouseHook.Reset();
    }

    void runPending()
    {
        const std::function<void()>* task;
        {
            std::lock_guard<std::mutex> lock(mutex);
            task = pending;
        }
        if (!task)
            return;
        (*task)();
        {
            std::lock_guard<std::mutex> lock(mutex);
            pending = nullptr;
        }
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::thread worker;
    DWORD threadId = 0;
    const std::function<void()>* pending = nullptr;
};

HookThread hookThread;

} // namespace

static int exitConditions()
{
    const int* bits = hookExitConditions;
    return bits ? *bits : 0;
}

static void postQuit()
{
    PostMessageA(hookTargetWindow.load(), WM_KbdMouseQuit, 0, 0);
}

static bool isKeyMessage(WPARAM message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

// Presses and releases both count; no key is ever swallowed.
LRESULT CALLBACK KeyboardProc(int code, WPARAM message, LPARAM data)
{
    int bits = exitConditions();
    bool escAllowed = bits & (EXIT_KEYBOARD | EXIT_ESC_KEY);
    bool keysAllowed = bits & EXIT_KEYBOARD;
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    if (key && isKeyMessage(message)) {
        if (key->vkCode == VK_ESCAPE) {
            if (escAllowed) {
                QVLOG("KeyboardProc() VK_ESCAPE");
                postQuit();
            } else {
                QVLOG("KeyboardProc() VK_ESCAPE ignored");
            }
        } else if (keysAllowed) {
            QVLOG("KeyboardProc()");
            postQuit();
        } else {
            QVLOG("KeyboardProc() - ignored");
        }
    }
    return CallNextHookEx(keyboardHook.Get(), code, message, data);
}

// Only the horizontal distance from the first movement counts.
static void watchMouseMove(POINT point, bool moveEnds)
{
    if (mouseStartPoint.x == 0 && mouseStartPoint.y == 0)
        mouseStartPoint = point;
    else if (moveEnds && std::labs(point.x - mouseStartPoint.x) > MOUSE_QUIT_DISTANCE)
        postQuit();
}

// Right and middle clicks never reach the pages; left clicks only when buttons end the show.
LRESULT CALLBACK MouseProc(int code, WPARAM message, LPARAM data)
{
    int bits = exitConditions();
    bool buttonsEnd = bits & EXIT_MOUSE_BUTTON;
    const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    switch (message) {
    case WM_MOUSEMOVE:
        if (mouse)
            watchMouseMove(mouse->pt, bits & EXIT_MOUSE_MOVE);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        if (buttonsEnd) {
            postQuit();
            return 1;
        }
        break;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (code >= 0)
            return 1;
        break;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (buttonsEnd) {
            postQuit();
            return 1;
        }
        if (code >= 0)
            return 1;
        break;
    }
    return CallNextHookEx(mouseHook.Get(), code, message, data);
}

BOOL installKbdHook(HINSTANCE module)
{
    hookThread.run([module] { keyboardHook.Reset(SetWindowsHookExA(WH_KEYBOARD_LL, KeyboardProc, module, 0)); });
    return TRUE;
}

BOOL installMouseHook(HINSTANCE)
{
    hookThread.run([] { mouseHook.Reset(SetWindowsHookExA(WH_MOUSE_LL, MouseProc, nullptr, 0)); });
    return TRUE;
}

void removeInputHooks()
{
    hookThread.stop();
    // Hooks that had to go on the installer's thread.
    keyboardHook.Reset();
    mouseHook.Reset();
}
