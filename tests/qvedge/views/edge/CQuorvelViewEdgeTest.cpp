/*
 * Tests that CQuorvelView in Edge mode makes one wrapper per view rectangle, posts one
 * WM_InitializeWindow per index, starts a wrapper's WebView2 only when initializeEdgeViews is
 * called for its index, navigates every view and closes started controllers on destroy. The
 * fixture's FakeRuntime is declared before the view, so it is built first and already answers the
 * environment entry when the view starts anything. Its queued completions run only when a test
 * calls runPending or runOne. Start-up follows a fixed order: createViews, drain the host's
 * messages, initializeEdgeViews per index, then runPending.
 */
#include "qvedge/views/CQuorvelView.h"

#include "qvedge/app/QuorvelEdge.h"
#include "qvedge/display/QuorvelDlg.h"
#include "tests/qvedge/support/LogCapture.h"
#include "tests/qvedge/views/edge/FakeWebView2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// RECT has no equality operator; EqualRect returns nonzero when all four edges match.
bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

class CQuorvelViewEdgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A zero-size STATIC window serves as the parent whose message queue the tests read for
        // WM_InitializeWindow.
        host = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // Views are torn down before the host window they were attached to is destroyed.
        views.destroyEdgeViews();
        DestroyWindow(host);
    }

    // Removes every queued WM_InitializeWindow from the host in posting order and returns their
    // wParam values, which the tests expect to be the view indexes, for example {0, 1, 2} for
    // three rectangles.
    std::vector<WPARAM> initializeMessages()
    {
        std::vector<WPARAM> result;
        MSG msg;
        while (PeekMessageA(&msg, host, WM_InitializeWindow, WM_InitializeWindow, PM_REMOVE)) {
            EXPECT_EQ(0, msg.lParam);
            result.push_back(msg.wParam);
        }
        return result;
    }

    // Every view gets the same 10x10 rectangle; the initialization messages are drained so that
    // later checks start from an empty queue.
    void startAll(size_t count)
    {
        views.viewRects.assign(count, RECT{0, 0, 10, 10});
        ASSERT_EQ(0, views.createViews(CWnd::FromHandle(host)));
        initializeMessages();
        for (unsigned i = 0; i < count; ++i)
            views.initializeEdgeViews(host, "https://example.org/", true, i);
        // Runs the posted environment and controller completions until none remain, so each view
        // ends fully started.
        runtime.runPending();
    }

    FakeRuntime runtime;
    HWND host = nullptr;
    CQuorvelView views;
};

// Each rectangle must yield a wrapper carrying its own index and bounds, plus one message per
// index in order.
TEST_F(CQuorvelViewEdgeTest, EveryRectangleGetsARecordAndAMessageInOrder)
{
    LogCapture log;
    const std::vector<RECT> rects = {{0, 0, 10, 10}, {10, 0, 20, 10}, {20, 0, 30, 10}};
    views.viewRects = rects;
    EXPECT_EQ(0, views.createViews(CWnd::FromHandle(host)));
    ASSERT_EQ(3u, webViewWrappers.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(i, webViewWrappers[i]->viewIndex);
        EXPECT_TRUE(webViewWrappers[i]->bounds == rects[i]);
        EXPECT_TRUE(log.has("CQuorvelViewEdge.cpp\tcreateViews\tAdding WebView2Wrapper " + std::to_string(i)));
    }
    EXPECT_TRUE(log.has("CQuorvelViewEdge.cpp\tcreateViews\tcreateViews Edge mode"));
    EXPECT_EQ(std::vector<WPARAM>({0, 1, 2}), initializeMessages());
    // No view starts before its message is handled.
    EXPECT_EQ(0, runtime.entryCalls);
}

TEST_F(CQuorvelViewEdgeTest, NoRectangleNoRecord)
{
    EXPECT_EQ(0, views.createViews(CWnd::FromHandle(host)));
    EXPECT_TRUE(webViewWrappers.empty());
    EXPECT_TRUE(initializeMessages().empty());
}

// With one rectangle, index 1 is past the end, so it must be logged and start nothing.
TEST_F(CQuorvelViewEdgeTest, AnIndexOutsideTheListIsLoggedAndIgnored)
{
    views.viewRects.assign(1, RECT{0, 0, 10, 10});
    views.createViews(CWnd::FromHandle(host));
    LogCapture log;
    views.initializeEdgeViews(host, "https://example.org/", true, 1);
    EXPECT_TRUE(log.has("CQuorvelViewEdge.cpp\tinitializeEdgeViews\tWrong viewIndex 1"));
    EXPECT_EQ(0, runtime.entryCalls);
}

TEST_F(CQuorvelViewEdgeTest, InitializeStartsTheRecordOfTheIndex)
{
    views.viewRects.assign(2, RECT{0, 0, 10, 10});
    views.createViews(CWnd::FromHandle(host));
    views.initializeEdgeViews(host, "https://example.org/", true, 1);
    runtime.runPending();
    EXPECT_EQ(host, webViewWrappers[1]->hostWindow);
    EXPECT_TRUE(webViewWrappers[1]->controller);
    EXPECT_FALSE(webViewWrappers[0]->controller);
}

// Each view's own WebView2 object moves, once: a count over all views would not tell a
// view that moved twice from one that stayed.
TEST_F(CQuorvelViewEdgeTest, NavigateMovesEveryViewOnlyOnceTheContentIsShown)
{
    // The journal is cleared so that only navigation calls count; Navigate2 with false must not
    // reach any view.
    startAll(3);
    runtime.journal.clear();
    views.Navigate2("https://next.example/", false);
    EXPECT_TRUE(runtime.journal.empty());
    LogCapture log;
    views.Navigate2("https://next.example/", true);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(std::vector<std::string>{"Navigate https://next.example/"}, runtime.callsOf(k)) << "view " << k;
    EXPECT_TRUE(log.has("CQuorvelViewEdge.cpp\tNavigate2\tEdge Navigate2 -> https://next.example/"));
}

TEST_F(CQuorvelViewEdgeTest, DestroyClosesEveryControllerAndIsHarmlessTwice)
{
    // A second createViews appends to the two started wrappers, so three exist but only two ever
    // got a controller.
    startAll(2);
    // A third record that never started has no controller to close.
    views.viewRects.assign(1, RECT{0, 0, 10, 10});
    views.createViews(CWnd::FromHandle(host));
    ASSERT_EQ(3u, webViewWrappers.size());
    views.destroyEdgeViews();
    EXPECT_EQ(2u, runtime.count("Close"));
    EXPECT_TRUE(webViewWrappers.empty());
    // A second destroy finds an empty list and closes nothing more.
    views.destroyEdgeViews();
    EXPECT_EQ(2u, runtime.count("Close"));
}

TEST_F(CQuorvelViewEdgeTest, AClosedControllerGetsNoMoreCompletions)
{
    views.viewRects.assign(1, RECT{0, 0, 10, 10});
    views.createViews(CWnd::FromHandle(host));
    // Navigations now post a completion task, which this test leaves waiting until after the
    // destroy.
    runtime.knobs.completeNavigations = true;
    views.initializeEdgeViews(host, "https://example.org/", true, 0);
    // Run the chain up to the navigation, whose completion is still pending.
    while (!runtime.count("Navigate https://example.org/") && runtime.runOne()) {
    }
    ASSERT_TRUE(runtime.hasPending());
    views.destroyEdgeViews();
    runtime.runPending();
    MSG msg;
    // The closed flag makes the pending completion a no-op, so no page-loaded message reaches the
    // host.
    EXPECT_FALSE(PeekMessageA(&msg, host, WM_WebPageLoaded, WM_WebPageLoaded, PM_REMOVE));
}

} // namespace
