#include "webview2/common/ThreadWindow.h"

#include "webview2/common/ComObject.h"

namespace {

// How long the UI thread waits for the content thread before leaving it be.
constexpr DWORD CONTENT_WAIT_MS = 5000;

// Waits for the handle while handling the messages other threads send to this one (the
// host's thread may be sent focus and activation changes while the child comes and goes).
void waitHandlingSent(HANDLE handle)
{
    const DWORD start = GetTickCount();
    while (MsgWaitForMultipleObjects(1, &handle, FALSE, CONTENT_WAIT_MS, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1 &&
           GetTickCount() - start < CONTENT_WAIT_MS) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

} // namespace

// Here, not in close(): a thread that close() gave up waiting for still signals it.
ThreadWindow::~ThreadWindow()
{
    if (ready)
        CloseHandle(ready);
}

bool ThreadWindow::open(HWND host)
{
    WNDCLASSW windowClass = {};
    if (!GetClassInfoW(providerModule(), className, &windowClass)) {
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = providerModule();
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = className;
        if (!RegisterClassW(&windowClass))
            return false;
    }
    const std::shared_ptr<ThreadWindow> self = weak_from_this().lock();
    if (!self)
        return false;
    parent = host;
    ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ready)
        return false;
    auto* held = new std::shared_ptr<ThreadWindow>(self);
    thread = CreateThread(nullptr, 0, threadMain, held, 0, &threadId);
    if (!thread) {
        delete held;
        return false;
    }
    waitHandlingSent(ready);
    if (window)
        return true;
    close();
    return false;
}

DWORD WINAPI ThreadWindow::threadMain(void* self)
{
    // The object lives as long as its thread does; its last owner may be this thread.
    std::unique_ptr<std::shared_ptr<ThreadWindow>> held(static_cast<std::shared_ptr<ThreadWindow>*>(self));
    ThreadWindow* owner = held->get();
    // No parent notification: creating and destroying the window sends nothing to the host's thread.
    const HWND window = CreateWindowExW(WS_EX_NOPARENTNOTIFY, owner->className, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0,
                                       0, 0, owner->parent, nullptr, providerModule(), owner);
    // A window made after close() is not the object's: it goes at once, below.
    if (!owner->closing)
        owner->window = window;
    SetEvent(owner->ready);
    if (!window)
        return 1;
    if (owner->closing) {
        DestroyWindow(window);
        return 0;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (IsWindow(window))
        DestroyWindow(window);
    return 0;
}

LRESULT CALLBACK ThreadWindow::windowProc(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(target, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<ThreadWindow*>(GetWindowLongPtrW(target, GWLP_USERDATA));
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        if (owner) {
            owner->paint(target);
            return 0;
        }
        break;
    case WM_DESTROY:
        if (owner)
            owner->destroyed();
        PostQuitMessage(0);
        return 0;
    default:
        if (message >= WM_APP) {
            if (owner)
                owner->received(target, message);
            return 0;
        }
        break;
    }
    return DefWindowProcW(target, message, wParam, lParam);
}

void ThreadWindow::close()
{
    closing = true;
    if (thread) {
        // On the window's own thread only when that thread, ending, let the object go.
        if (GetCurrentThreadId() != threadId) {
            PostThreadMessageW(threadId, WM_QUIT, 0, 0);
            waitHandlingSent(thread);
        }
        CloseHandle(thread);
        thread = nullptr;
    }
    window = nullptr;
}
