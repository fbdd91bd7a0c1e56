#include "tests/webview2/ProviderSession.h"
#include "webview2/common/ThreadWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

using namespace webview2test;

namespace {

constexpr UINT WM_STICK = WM_APP + 7;

// A content window whose thread, once told, stays in its handler until released, then
// writes into the object.
class StuckWindow final : public ThreadWindow {
public:
    explicit StuckWindow(HANDLE release = nullptr) : ThreadWindow(L"QuorvelTestStuckContent"), release(release) {}
    ~StuckWindow() override { close(); }

    void stick() { PostMessageW(window, WM_STICK, 0, 0); }
    HWND handle() const { return window; }

    std::atomic<bool> inside{false};
    std::string written;

private:
    void paint(HWND target) override
    {
        PAINTSTRUCT paint;
        BeginPaint(target, &paint);
        EndPaint(target, &paint);
    }
    void received(HWND, UINT message) override
    {
        if (message != WM_STICK)
            return;
        inside = true;
        WaitForSingleObject(release, INFINITE);
        written.assign(4096, 'x');
    }

    HANDLE release;
};

} // namespace

// close() gives up waiting for a thread that does not end; the object the thread works in
// must then outlive its owners until the thread is done with it.
TEST(ThreadWindow, AWindowWhoseThreadOutlivesCloseIsFreedOnlyWhenTheThreadEnds)
{
    HostWindow host;
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto stuck = std::make_shared<StuckWindow>(release);
    ASSERT_TRUE(stuck->open(host.get()));
    stuck->stick();
    ASSERT_TRUE(pumpUntil([&] { return stuck->inside.load(); }));
    stuck->close();
    std::weak_ptr<StuckWindow> left = stuck;
    stuck.reset();
    // Released only when alive: a thread let go into freed memory would take the test with it.
    ASSERT_FALSE(left.expired()) << "freed while its thread still runs in it";
    SetEvent(release);
    EXPECT_TRUE(pumpUntil([&] { return left.expired(); }));
    CloseHandle(release);
}

// Hiding a shown window uncovers part of the host, which the window's thread has the host's
// thread erase: close() handles that while it waits, so that the window of a closed view is
// gone when it returns instead of lingering over the host until the wait gives up.
TEST(ThreadWindow, AShownWindowIsGoneWhenCloseReturns)
{
    HostWindow host;
    auto content = std::make_shared<StuckWindow>();
    ASSERT_TRUE(content->open(host.get()));
    const HWND shown = content->handle();
    SetWindowPos(shown, nullptr, 8, 8, 64, 48, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ASSERT_TRUE(IsWindowVisible(shown));
    content->close();
    EXPECT_FALSE(IsWindow(shown));
}
