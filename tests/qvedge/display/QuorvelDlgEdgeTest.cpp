/*
 * Runs the show dialog's WebView2 path against a fake runtime and checks what happens as the views
 * report their page loads. It covers when the content comes on screen, which views are muted, how
 * the rotation timer, input hooks and touch window are set up, and when the dialog falls back to
 * the Internet Explorer engine. Each fixture test resets the shared globals in SetUp, creates the
 * dialog through show(), then pumps its modal loop until a predicate holds. Reports come either
 * from fake navigation completions or from a posted WM_WebPageLoaded whose wParam is the view
 * index and lParam the result, as the logged "index = 7 result = 0" shows. The loader tests at the
 * end use no fixture and force the fallback through a missing provider or an unset variable.
 */
#include "qvedge/display/QuorvelDlg.h"

#include "qvedge/app/QuorvelEdge.h"
#include "qvedge/views/edge/WebView2Wrapper.h"
#include "tests/qvedge/support/FakeDesktop.h"
#include "tests/qvedge/support/LogCapture.h"
#include "tests/qvedge/support/RectTesting.h"
#include "tests/qvedge/support/ShowDialog.h"
#include "tests/qvedge/support/TimerRecorder.h"
#include "tests/qvedge/views/edge/FakeWebView2.h"
#include "tests/webview2/chromium/ChromiumSession.h"
#include "webview2/loader/WebView2Loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A 1920x1080 monitor at the origin, flagged true, and a 1280x1024 one to its left, from x = -1280
// to 0. Their union (-1280, 0, 1920, 1080) is the rectangle the touch window is expected to cover.
const std::vector<FakeMonitor> twoMonitors = {{{0, 0, 1920, 1080}, true}, {{-1280, 0, 0, 1024}, false}};

// Runs the show's loop until the condition holds or the loop has ended; the dialog's own
// WM_CLOSE is only ever handled by its loop.
void pumpUntil(CQuorvelDlg& dialog, const std::function<bool()>& done)
{
    // The loop is bounded at 500 rounds of at most a 10 ms wait each. A predicate that never holds
    // ends the pumping, so the test's own expectation fails instead of the test hanging. It also
    // stops once the dialog's loop has finished.
    for (int round = 0; round < 500 && !dialog.loopDone && !done(); ++round) {
        dialog.RunMyModalLoop(0);
        // The wait is skipped once the predicate holds, so a satisfied condition returns without
        // the extra 10 ms.
        if (!done())
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Counts exact matches only. Tests use it where a record must appear a set number of times, such
// as twice after a repeated report.
size_t countRecords(const LogCapture& log, const std::string& record)
{
    const std::vector<std::string> records = log.records();
    return static_cast<size_t>(std::count(records.begin(), records.end(), record));
}

// The HRESULT of get_IsMuted is ignored, so a failed call reads as FALSE, that is, not muted.
BOOL mutedOf(size_t index)
{
    BOOL muted = FALSE;
    webViewWrappers.at(index)->webView->get_IsMuted(&muted);
    return muted;
}

// What a failed visibility check shows of a window and its owner.
std::string windowState(HWND window)
{
    // The message reports the owner's visibility, minimised state and foreground status beside the
    // window's own style bits, for whoever reads a failed check.
    const HWND owner = GetWindow(window, GW_OWNER);
    return "window " + std::to_string(IsWindow(window)) + " style " + std::to_string(GetWindowLongA(window, GWL_STYLE)) +
           ", owner visible " + std::to_string(IsWindowVisible(owner)) + " iconic " + std::to_string(IsIconic(owner)) +
           ", foreground ours " + std::to_string(GetForegroundWindow() == owner);
}

// The emptiness check matters because std::all_of returns true on an empty range. Without it,
// pumping would stop before any wrapper was created.
bool everyViewHasItsWebView()
{
    return !webViewWrappers.empty() &&
           std::all_of(webViewWrappers.begin(), webViewWrappers.end(), [](WebView2Wrapper* w) { return static_cast<bool>(w->webView); });
}

// Log records are tab-separated: source file, method, then message. loadedRecord is the prefix of
// every OnWebPageLoaded record.
const std::string edgeSource = "QuorvelDlgEdge.cpp\t";
const std::string loadedRecord = edgeSource + "OnWebPageLoaded\t";

class QuorvelDlgEdgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // These globals and config fields are changed by other tests, so each test starts from one
        // address, URL list mode, no rotation interval and no footer. webViewLoadFailed and
        // firstAllLoaded are the flags the fallback and the first all-loaded handling are checked
        // through.
        webViewLoadFailed = false;
        firstAllLoaded = true;
        CQuorvelConf& config = theApp.config;
        config.urlList = {"https://example.org/"};
        config.currentUrl = -1;
        config.mode = url_list_mode;
        config.testMode = false;
        config.timeOut = 0;
        config.showFooter = 0;
    }
    // The dialog is destroyed explicitly before the members go. Since runtime is declared first,
    // it also outlives the dialog by member order.
    void TearDown() override { dialog.reset(); }

    void show(int exitConditions = 0, int monitorMode = MONITOR_MAIN_ONLY)
    {
        dialog = createShowDialog(ShowOptions{FALSE, false, monitorMode, 0, false, TRUE, exitConditions});
        // Other tests' windows may take the activation away; the hold keeps that from ending it.
        dialog->testHold = TRUE;
    }
    // Forwards to the free pumpUntil, which the fixtureless loader tests also call with their own
    // dialog.
    void pumpUntil(const std::function<bool()>& done) { ::pumpUntil(*dialog, done); }
    void pumpUntilShown() { pumpUntil([this] { return dialog->contentShown; }); }
    // Used where navigations are held back and content never shows: it waits until every view has
    // its WebView2 object and the fake runtime has no callbacks left to deliver.
    void pumpUntilStarted() { pumpUntil([this] { return everyViewHasItsWebView() && !runtime.hasPending(); }); }

    FakeRuntime runtime;
    std::unique_ptr<CQuorvelDlg> dialog;
};

TEST_F(QuorvelDlgEdgeTest, AllLoadedShowsTheContentWithHooksTimerAndTouchWindow)
{
    // A 50 ms interval makes the dialog arm URL_CHANGE_TIMER once everything has loaded.
    theApp.config.timeOut = 50;
    LogCapture log;
    const TimerRecorder timers;
    show(EXIT_KEYBOARD | EXIT_MOUSE_MOVE | EXIT_TOUCH);
    pumpUntilShown();
    ASSERT_TRUE(dialog->contentShown);
    // firstAllLoaded is cleared by the first all-loaded handling. The later-report test relies on
    // that to keep the show from being repeated.
    EXPECT_FALSE(firstAllLoaded);
    EXPECT_TRUE(dialog->hooksInstalled);
    EXPECT_NE(nullptr, keyboardHook.Get());
    EXPECT_NE(nullptr, mouseHook.Get());
    EXPECT_EQ(URL_CHANGE_TIMER, dialog->timerUrlChange);
    EXPECT_TRUE(runtime.called(0, "put_IsVisible 1"));
    EXPECT_FALSE(mutedOf(0));
    EXPECT_TRUE(IsWindowVisible(dialog->m_hWnd));
    EXPECT_FALSE(IsWindowVisible(dialog->LoadingAnimation.m_hWnd));
    EXPECT_TRUE(IsWindowVisible(dialog->touchWindow.m_hWnd)) << windowState(dialog->touchWindow.m_hWnd);
    EXPECT_TRUE(log.has(loadedRecord + "OnWebPageLoaded - all webviews loaded"));
    EXPECT_TRUE(log.has(loadedRecord + "SetTimer(URL_CHANGE_TIMER)"));
    EXPECT_TRUE(log.has(loadedRecord + "LoadingAnimation stopped"));

    // The rotation timer runs with the configured period, in milliseconds.
    EXPECT_EQ(timers.periodOf(URL_CHANGE_TIMER), 50u);
    // Checks that the timer really fires, not only that it was set. The dialog's WM_TIMER messages
    // are taken directly with PeekMessage for up to 300 rounds, each waiting at most 10 ms for a
    // timer.
    bool ticked = false;
    for (int round = 0; round < 300 && !ticked; ++round) {
        MSG msg;
        while (PeekMessageA(&msg, dialog->m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE))
            ticked = ticked || msg.wParam == URL_CHANGE_TIMER;
        if (!ticked)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_TIMER);
    }
    EXPECT_TRUE(ticked);
}

TEST_F(QuorvelDlgEdgeTest, ALaterAllLoadedOnlyLogsTheTimes)
{
    LogCapture log;
    show(EXIT_KEYBOARD);
    pumpUntilShown();
    const HHOOK hook = keyboardHook.Get();
    // Repeats view 0's successful report after the content is already on screen.
    PostMessageA(dialog->m_hWnd, WM_WebPageLoaded, 0, 1);
    // The record appears twice: once for the real navigation completion and once for the posted
    // repeat.
    pumpUntil([&] { return countRecords(log, loadedRecord + "OnWebPageLoaded index = 0 result = 1") == 2; });
    // Each report logs one "WebView #0 Environment ..." time line, giving two. The all-loaded
    // record, the show call and the hook stay at one each.
    size_t timeLines = 0;
    for (const std::string& record : log.records())
        timeLines += record.rfind(loadedRecord + "WebView #0 Environment ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(2u, timeLines);
    EXPECT_EQ(1u, countRecords(log, loadedRecord + "OnWebPageLoaded - all webviews loaded"));
    EXPECT_EQ(1u, runtime.count("put_IsVisible 1"));
    // An unchanged hook handle shows the keyboard hook was not installed again.
    EXPECT_EQ(hook, keyboardHook.Get());
}

TEST_F(QuorvelDlgEdgeTest, WithoutTimeOutOrExitBitsNoTimerHookOrTouchWindow)
{
    // With exit bits 0 and the SetUp interval of 0, no timer, hook or touch window is needed.
    show(0);
    pumpUntilShown();
    ASSERT_TRUE(dialog->contentShown);
    EXPECT_EQ(0u, dialog->timerUrlChange);
    // hooksInstalled is set even though both hook handles stay null, because no exit condition
    // asked for one.
    EXPECT_TRUE(dialog->hooksInstalled);
    EXPECT_EQ(nullptr, keyboardHook.Get());
    EXPECT_EQ(nullptr, mouseHook.Get());
    EXPECT_FALSE(IsWindowVisible(dialog->touchWindow.m_hWnd));
}

TEST_F(QuorvelDlgEdgeTest, TwoViewsOnlyTheFirstIsHeard)
{
    FakeDesktop desktop(twoMonitors);
    // MONITOR_SAME_ON_EVERY gives one view per monitor of twoMonitors, so two views.
    show(0, MONITOR_SAME_ON_EVERY);
    pumpUntilShown();
    ASSERT_EQ(2u, webViewWrappers.size());
    ASSERT_TRUE(dialog->contentShown);
    // Only view 0 is unmuted; view 1 is muted, while both are made visible.
    EXPECT_FALSE(mutedOf(0));
    EXPECT_TRUE(mutedOf(1));
    EXPECT_EQ(2u, runtime.count("put_IsVisible 1"));
}

struct TouchBitsCase {
    const char* name;
    int exitConditions;
    bool shown;
};

// Lets gtest print a case by its name in failure messages instead of its raw bytes.
void PrintTo(const TouchBitsCase& c, std::ostream* out)
{
    *out << c.name;
}

class QuorvelDlgEdgeTouchTest : public QuorvelDlgEdgeTest, public testing::WithParamInterface<TouchBitsCase> {};

// The touch window lies over both monitors of the desktop, shown only for a touch exit.
TEST_P(QuorvelDlgEdgeTouchTest, TheTouchWindowCoversEveryMonitorOnlyForATouchExit)
{
    FakeDesktop desktop(twoMonitors);
    // Each case's exit bits decide only whether the touch window is visible; its placement is
    // checked either way.
    show(GetParam().exitConditions, MONITOR_SAME_ON_EVERY);
    pumpUntilShown();
    ASSERT_TRUE(dialog->contentShown);
    HWND touch = dialog->touchWindow.m_hWnd;
    EXPECT_EQ(GetParam().shown, IsWindowVisible(touch) != FALSE) << windowState(touch);
    RECT placed = {};
    GetWindowRect(touch, &placed);
    // Every case, the hidden one included, expects the window placed over the union of both
    // monitors.
    EXPECT_EQ((RECT{-1280, 0, 1920, 1080}), placed);
}

// Only the last case lacks EXIT_TOUCH, so it is the one case expecting a hidden touch window.
INSTANTIATE_TEST_SUITE_P(
    ExitBits, QuorvelDlgEdgeTouchTest,
    testing::Values(TouchBitsCase{"Touch", EXIT_TOUCH, true},
                    TouchBitsCase{"EveryExit", EXIT_KEYBOARD | EXIT_MOUSE_MOVE | EXIT_MOUSE_BUTTON | EXIT_ESC_KEY | EXIT_TOUCH, true},
                    TouchBitsCase{"EveryOtherExit", EXIT_KEYBOARD | EXIT_MOUSE_MOVE | EXIT_MOUSE_BUTTON | EXIT_ESC_KEY, false}),
    [](const testing::TestParamInfo<TouchBitsCase>& info) { return std::string(info.param.name); });

// A rotation step moves the view of every monitor, each through its own WebView2 object.
TEST_F(QuorvelDlgEdgeTest, ARotationStepMovesEveryView)
{
    // Two addresses with a 50 ms interval, so the first rotation step navigates to the second
    // address.
    theApp.config.urlList = {"https://example.org/", "https://next.example/"};
    theApp.config.timeOut = 50;
    FakeDesktop desktop(twoMonitors);
    show(0, MONITOR_SAME_ON_EVERY);
    const auto moved = [this](size_t k) { return runtime.called(k, "Navigate https://next.example/"); };
    // Waits until both views' call lists show the navigation to the second address.
    pumpUntil([&] { return moved(0) && moved(1); });
    ASSERT_EQ(2u, webViewWrappers.size());
    EXPECT_TRUE(moved(0)) << testing::PrintToString(runtime.callsOf(0));
    EXPECT_TRUE(moved(1)) << testing::PrintToString(runtime.callsOf(1));
}

// Keeps only view k's calls that begin with "put_IsMuted ", in the order they were made.
std::vector<std::string> muteCallsOf(const FakeRuntime& runtime, size_t k)
{
    std::vector<std::string> mutes;
    for (const std::string& call : runtime.callsOf(k)) {
        if (call.rfind("put_IsMuted ", 0) == 0)
            mutes.push_back(call);
    }
    return mutes;
}

// The positions of the line in the journal.
std::vector<size_t> positionsOf(const FakeRuntime& runtime, const std::string& line)
{
    std::vector<size_t> positions;
    // The journal holds every view's calls in one sequence, prefixed "#k ", so positions taken
    // from it order calls across views.
    for (size_t i = 0; i < runtime.journal.size(); ++i) {
        if (runtime.journal[i] == line)
            positions.push_back(i);
    }
    return positions;
}

// The parameter is {first, last}, the order in which the two views report.
class QuorvelDlgEdgeOrderTest : public QuorvelDlgEdgeTest, public testing::WithParamInterface<std::vector<size_t>> {};

// Each view is muted or unmuted when it reports, whichever reports first; the show comes
// on screen with the last report only, after both views have their sound set.
TEST_P(QuorvelDlgEdgeOrderTest, TheShowWaitsForTheLastViewAndEachIsMutedWhenItReports)
{
    const size_t first = GetParam()[0];
    const size_t last = GetParam()[1];
    FakeDesktop desktop(twoMonitors);
    // With completions held back, the test fires each view's navigation completion itself.
    runtime.knobs.completeNavigations = false;
    LogCapture log;
    show(0, MONITOR_SAME_ON_EVERY);
    pumpUntilStarted();
    ASSERT_EQ(2u, webViewWrappers.size());
    // No view has its sound set before it reports.
    ASSERT_EQ(0u, runtime.count("put_IsMuted 0") + runtime.count("put_IsMuted 1"));

    runtime.fireNavigationCompleted(first, true);
    pumpUntil([&] { return log.has(loadedRecord + "Wait other WebViews"); });
    EXPECT_TRUE(log.has(loadedRecord + "Wait other WebViews"));
    EXPECT_FALSE(dialog->contentShown);
    EXPECT_EQ(0u, runtime.count("put_IsVisible 1"));
    // The reporting view gets exactly one mute call. first != 0 turns into "0" or "1": view 0 gets
    // "put_IsMuted 0" and view 1 gets "put_IsMuted 1".
    EXPECT_EQ(std::vector<std::string>({"put_IsMuted " + std::to_string(first != 0)}), muteCallsOf(runtime, first));
    EXPECT_TRUE(muteCallsOf(runtime, last).empty()) << "view " << last << " had its sound set before it reported";

    runtime.fireNavigationCompleted(last, true);
    pumpUntilShown();
    ASSERT_TRUE(dialog->contentShown);
    EXPECT_FALSE(mutedOf(0));
    EXPECT_TRUE(mutedOf(1));
    const std::vector<size_t> shown = positionsOf(runtime, "#0 put_IsVisible 1");
    const std::vector<size_t> shownToo = positionsOf(runtime, "#1 put_IsVisible 1");
    ASSERT_EQ(1u, shown.size());
    ASSERT_EQ(1u, shownToo.size());
    const std::vector<size_t> unmuted = positionsOf(runtime, "#0 put_IsMuted 0");
    const std::vector<size_t> muted = positionsOf(runtime, "#1 put_IsMuted 1");
    ASSERT_EQ(1u, unmuted.size());
    ASSERT_EQ(1u, muted.size());
    // Both mute calls come before the earlier of the two show calls.
    EXPECT_LT(unmuted[0], std::min(shown[0], shownToo[0]));
    EXPECT_LT(muted[0], std::min(shown[0], shownToo[0]));
    // Across both reports, each view's sound is set exactly once.
    EXPECT_EQ(1u, runtime.count("put_IsMuted 1"));
    EXPECT_EQ(1u, runtime.count("put_IsMuted 0"));
}

// The view that reports first has loaded; the other one fails.
TEST_P(QuorvelDlgEdgeOrderTest, OneFailureAfterALoadedViewFallsBackForGoodAndSilencesTheWebViews)
{
    const size_t loaded = GetParam()[0];
    const size_t failed = GetParam()[1];
    FakeDesktop desktop(twoMonitors);
    runtime.knobs.completeNavigations = false;
    LogCapture log;
    show(0, MONITOR_SAME_ON_EVERY);
    pumpUntilStarted();
    runtime.fireNavigationCompleted(loaded, true);
    // The other view reports failure, with lParam 0.
    PostMessageA(dialog->m_hWnd, WM_WebPageLoaded, failed, 0);
    // A failure after a loaded view still switches to the Internet Explorer engine.
    pumpUntil([this] { return dialog->ieEngine; });
    ASSERT_TRUE(dialog->ieEngine);
    EXPECT_TRUE(webViewLoadFailed);
    EXPECT_FALSE(dialog->views.edgeMode);
    EXPECT_TRUE(dialog->afterInitPosted);
    // Both views end up muted, including a view 0 that had been unmuted when it reported first.
    EXPECT_TRUE(mutedOf(0));
    EXPECT_TRUE(mutedOf(1));
    // A snapshot of the journal length, so only calls made after the fallback are checked below.
    const size_t callsAtFallback = runtime.journal.size();

    // Later reports, loaded or failed, change nothing and unmute nobody.
    PostMessageA(dialog->m_hWnd, WM_WebPageLoaded, loaded, 1);
    runtime.fireNavigationCompleted(failed, true);
    PostMessageA(dialog->m_hWnd, WM_WebPageLoaded, failed, 0);
    // Counts two: the failure posted before the fallback and the one posted after it. The posted
    // success for the loaded view and the late real completion come in between.
    const std::string failedAgain =
        loadedRecord + "OnWebPageLoaded index = " + std::to_string(failed) + " result = 0";
    pumpUntil([&] { return countRecords(log, failedAgain) == 2; });
    EXPECT_EQ(2u, countRecords(log, failedAgain));
    // The fallback and the WM_AFTERINIT post each happen once, despite the later failure.
    EXPECT_EQ(1u, countRecords(log, loadedRecord + "Fail-back to CHtmlView"));
    EXPECT_EQ(1u, countRecords(log, loadedRecord + "doCreateHtmlView - PostMessage(WM_AFTERINIT) "));
    for (size_t i = callsAtFallback; i < runtime.journal.size(); ++i)
        EXPECT_EQ(std::string::npos, runtime.journal[i].find("put_IsMuted 0")) << runtime.journal[i];
    EXPECT_TRUE(mutedOf(0));
    EXPECT_TRUE(mutedOf(1));
    EXPECT_FALSE(dialog->contentShown);
    EXPECT_EQ(0u, runtime.count("put_IsVisible 1"));
}

// The generated names are View0First and View1First.
INSTANTIATE_TEST_SUITE_P(ReportOrders, QuorvelDlgEdgeOrderTest,
                         testing::Values(std::vector<size_t>{0, 1}, std::vector<size_t>{1, 0}),
                         [](const testing::TestParamInfo<std::vector<size_t>>& info) {
                             return "View" + std::to_string(info.param[0]) + "First";
                         });

// A view fails before any WebView2 object exists; the WebView2 objects that come up after
// the fallback, view 0's included, are muted when they report and never shown.
TEST_F(QuorvelDlgEdgeTest, WebViewsThatComeUpAfterTheFallbackAreMutedWhenTheyReport)
{
    FakeDesktop desktop(twoMonitors);
    runtime.knobs.completeNavigations = false;
    LogCapture log;
    show(0, MONITOR_SAME_ON_EVERY);
    // Handled right after both views have asked for their environments.
    PostMessageA(dialog->m_hWnd, WM_WebPageLoaded, 0, 0);
    pumpUntilStarted();
    // The fallback has already happened, yet both views still created their controllers.
    ASSERT_TRUE(dialog->ieEngine);
    ASSERT_EQ(2u, runtime.controllers.size());
    // View 1 reports first. Waiting for view 0's record therefore also waits past view 1's.
    runtime.fireNavigationCompleted(1, true);
    runtime.fireNavigationCompleted(0, true);
    pumpUntil([&] { return log.has(loadedRecord + "OnWebPageLoaded index = 0 result = 1"); });
    ASSERT_TRUE(log.has(loadedRecord + "OnWebPageLoaded index = 1 result = 1"));
    // Views whose WebView2 came up after the fallback are muted when they report, and none is
    // unmuted or shown.
    EXPECT_TRUE(mutedOf(0));
    EXPECT_TRUE(mutedOf(1));
    EXPECT_EQ(0u, runtime.count("put_IsMuted 0"));
    EXPECT_EQ(0u, runtime.count("put_IsVisible 1"));
    EXPECT_FALSE(dialog->contentShown);
}

TEST_F(QuorvelDlgEdgeTest, AReportOutsideTheListIsIgnored)
{
    show(0);
    pumpUntilShown();
    // Index 7 lies outside the one-view list.
    PostMessageA(dialog->m_hWnd, WM_WebPageLoaded, 7, 0);
    // The capture starts after the post, but the message is handled only while pumping, so its
    // record is still caught.
    LogCapture log;
    pumpUntil([&] { return log.has(loadedRecord + "OnWebPageLoaded index = 7 result = 0"); });
    EXPECT_TRUE(log.has(loadedRecord + "OnWebPageLoaded index = 7 result = 0"));
    // The out-of-range failure is logged but triggers no fallback.
    EXPECT_FALSE(webViewLoadFailed);
    EXPECT_FALSE(dialog->ieEngine);
}

TEST_F(QuorvelDlgEdgeTest, AControllerStepWithoutAReportLeavesTheLoadingScreenButAKeyEndsTheShow)
{
    // Making the core WebView2 lookup fail leaves the controller without its WebView2 object, so
    // no report is ever sent.
    runtime.knobs.getCoreWebView2Result = E_FAIL;
    show(EXIT_KEYBOARD);
    // Waits on the controller rather than the webView, which is never set in this case.
    pumpUntil([this] { return !webViewWrappers.empty() && webViewWrappers[0]->controller && !runtime.hasPending(); });
    EXPECT_FALSE(dialog->contentShown);
    EXPECT_FALSE(dialog->ieEngine);
    // Tests the window's own WS_VISIBLE style bit, which does not depend on its parents'
    // visibility as IsWindowVisible does.
    EXPECT_TRUE(GetWindowLongA(dialog->LoadingAnimation.m_hWnd, GWL_STYLE) & WS_VISIBLE);
    // With EXIT_KEYBOARD, a key press ends the show with IDCANCEL even while it is still loading.
    PostMessageA(dialog->m_hWnd, WM_KEYDOWN, 'Q', 0);
    EXPECT_EQ(IDCANCEL, runShowLoop(*dialog));
}

TEST_F(QuorvelDlgEdgeTest, AnEmptyFirstAddressLeavesTheLoadingScreenButAKeyEndsTheShow)
{
    // With no address, view 0 is still navigated, yet the content never comes on screen.
    theApp.config.urlList.clear();
    show(EXIT_KEYBOARD);
    pumpUntilStarted();
    EXPECT_TRUE(runtime.called(0, "Navigate "));
    EXPECT_FALSE(dialog->contentShown);
    PostMessageA(dialog->m_hWnd, WM_KEYDOWN, 'Q', 0);
    EXPECT_EQ(IDCANCEL, runShowLoop(*dialog));
}

TEST_F(QuorvelDlgEdgeTest, APageCloseRequestEndsTheShow)
{
    show(0);
    pumpUntilShown();
    // A close request from the page ends the show with IDCANCEL.
    runtime.fireWindowCloseRequested(0);
    EXPECT_EQ(IDCANCEL, runShowLoop(*dialog));
}

TEST_F(QuorvelDlgEdgeTest, TheEngineReportIsShownAsPageText)
{
    LogCapture log;
    // Built directly because show() has no way to set the second option, which selects the engine
    // report here.
    dialog = createShowDialog(ShowOptions{FALSE, true, MONITOR_MAIN_ONLY, 0, false, TRUE, 0});
    dialog->testHold = TRUE;
    pumpUntilStarted();
    const std::vector<std::string> calls = runtime.callsOf(0);
    // The report is handed over as page text starting with "<", and no address navigation takes
    // place.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("NavigateToString <", 0) == 0; }));
    EXPECT_FALSE(std::any_of(calls.begin(), calls.end(),
                             [](const std::string& c) { return c.rfind("Navigate ", 0) == 0; }));
    EXPECT_TRUE(log.has(edgeSource + "OnInitializeWindowMessage\tcall CQuorvelVw2::initializeWebView2 (ua_parser_string)"));
}

// One content mode: the config mode and test flag, the address the view is expected to navigate
// to, and the expected log message.
struct ContentCase {
    std::string name;
    int mode;
    bool testMode;
    std::string navigation;
    std::string record;
};

void PrintTo(const ContentCase& c, std::ostream* out)
{
    *out << c.name;
}

class QuorvelDlgEdgeContentTest : public QuorvelDlgEdgeTest, public testing::WithParamInterface<ContentCase> {};

TEST_P(QuorvelDlgEdgeContentTest, NavigatesToTheContentOfTheMode)
{
    const ContentCase& c = GetParam();
    theApp.config.mode = c.mode;
    theApp.config.testMode = c.testMode;
    // The expected addresses are built from these two folders.
    theApp.config.dataFolder = "C:\\Data\\show";
    theApp.config.selectedFolder = "C:\\Pick\\deck";
    LogCapture log;
    show(0);
    pumpUntilStarted();
    EXPECT_TRUE(runtime.called(0, "Navigate " + c.navigation)) << testing::PrintToString(runtime.callsOf(0));
    EXPECT_TRUE(log.has(edgeSource + "OnInitializeWindowMessage\t" + c.record));
    EXPECT_TRUE(log.has(edgeSource + "OnInitializeWindowMessage\tcall views.initializeEdgeViews()"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, QuorvelDlgEdgeContentTest,
    testing::Values(
        ContentCase{"AddressList", url_list_mode, false, "https://example.org/",
                    "call CQuorvelVw2::initializeWebView2 (url): https://example.org/"},
        ContentCase{"MediaFilesTurnBackslashes", media_files_mode, false, "file:///C:/Data/show/index.html",
                    "call CQuorvelVw2::initializeWebView2 (media_files_mode)"},
        ContentCase{"PresentationKeepsBackslashes", presentation_mode, false, "file:///C:\\Data\\show/index.html",
                    "call CQuorvelVw2::initializeWebView2 (presentation_mode)"},
        ContentCase{"PresentationTestUsesTheSelectedFolder", presentation_mode, true,
                    "file:///C:\\Pick\\deck/index.html", "Presentation test - use original pathC:\\Pick\\deck"}),
    [](const testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

TEST(QuorvelDlgEdgeLoaderTest, WithoutAProviderTheShowFallsBackToInternetExplorer)
{
    // Without the fixture, this test resets the globals itself.
    webViewLoadFailed = false;
    firstAllLoaded = true;
    theApp.config.urlList = {"https://example.org/"};
    theApp.config.currentUrl = -1;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // Points the loader at a file inside a folder that does not exist under the temp path, so
    // creating the environment fails.
    setWebView2ProviderPath(std::string(temp) + "no-such-folder\\QuorvelRuntime.dll");
    LogCapture log;
    auto dialog = createShowDialog(ShowOptions{FALSE, false, MONITOR_MAIN_ONLY, 0, false, TRUE, 0});
    dialog->testHold = TRUE;
    pumpUntil(*dialog, [&] { return dialog->ieEngine; });
    EXPECT_TRUE(dialog->ieEngine);
    EXPECT_FALSE(dialog->views.edgeMode);
    EXPECT_TRUE(dialog->afterInitPosted);
    EXPECT_TRUE(log.has("WebView2Wrapper.cpp\tinitializeWebView2\tFailed to create webview environment -2147024894"));
    EXPECT_TRUE(log.has(loadedRecord + "Fail-back to CHtmlView"));
    dialog.reset();
    // Restores the provider path so later tests use the default.
    setWebView2ProviderPath("");
}

TEST(QuorvelDlgEdgeLoaderTest, WithoutTheBrowserVariableTheChromiumRuntimeFallsBackToInternetExplorer)
{
    webViewLoadFailed = false;
    firstAllLoaded = true;
    theApp.config.urlList = {"https://example.org/"};
    theApp.config.currentUrl = -1;
    // The Chromium session runs with the browser variable cleared, so environment creation fails
    // and the dialog falls back.
    chromiumtest::ChromiumSession session;
    SetEnvironmentVariableA("QV_BROWSER", nullptr);
    LogCapture log;
    auto dialog = createShowDialog(ShowOptions{FALSE, false, MONITOR_MAIN_ONLY, 0, false, TRUE, 0});
    pumpUntil(*dialog, [&] { return dialog->ieEngine; });
    EXPECT_TRUE(dialog->ieEngine);
    EXPECT_FALSE(dialog->views.edgeMode);
    // HRESULT_FROM_WIN32(ERROR_ENVVAR_NOT_FOUND)
    EXPECT_TRUE(log.has("WebView2Wrapper.cpp\tinitializeWebView2\tFailed to create webview environment -2147024693"));
    EXPECT_TRUE(log.has(loadedRecord + "Fail-back to CHtmlView"));
    dialog.reset();
}

} // namespace
