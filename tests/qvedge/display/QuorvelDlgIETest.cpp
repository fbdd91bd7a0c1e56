// The Internet Explorer road of the dialog: the after-init step and the completed documents.
#include "qvedge/display/QuorvelDlg.h"

#include "qvedge/views/ie/QuorvelVw.h"
#include "tests/qvedge/support/FakeDesktop.h"
#include "tests/qvedge/support/LogCapture.h"
#include "tests/qvedge/support/OleThread.h"
#include "tests/qvedge/support/RectTesting.h"
#include "tests/qvedge/support/ShowDialog.h"
#include "tests/qvedge/support/TimerRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Record prefixes for the two handlers of this path, in the same tab-separated form as the other
// log records.
const std::string afterInitRecord = "QuorvelDlgIE.cpp\tOnAfterInit\t";
const std::string documentRecord = "QuorvelDlgIE.cpp\tOnDocumentComplete\t";

class QuorvelDlgIETest : public testing::Test {
protected:
    void SetUp() override
    {
        CQuorvelConf& config = theApp.config;
        config.urlList = {"https://example.org/"};
        config.currentUrl = -1;
        config.mode = url_list_mode;
        config.testMode = false;
        // A nonzero interval, so an address list arms the rotation on its first completed
        // document.
        config.timeOut = 3000;
        config.showFooter = 0;
    }

    void show(bool engine = false, int monitorMode = MONITOR_MAIN_ONLY)
    {
        dialog = createShowDialog(ShowOptions{FALSE, engine, monitorMode, 0, true});
        dialog->testHold = TRUE;
        // The test sends the road's messages itself.
        takePosted(dialog->m_hWnd, WM_AFTERINIT);
    }
    // Sends synchronously, so the handler has run before the next expectation.
    LRESULT send(UINT message) { return SendMessageA(dialog->m_hWnd, message, 0, 0); }
    // KillTimer succeeds only for a live timer, so this check also stops the timer. A later check
    // sees whether the timer was set again.
    bool running(UINT_PTR id) { return KillTimer(dialog->m_hWnd, id) != 0; }

    OleThread ole;
    std::unique_ptr<CQuorvelDlg> dialog;
};

TEST_F(QuorvelDlgIETest, AfterInitClearsTheErrorAndStartsTheDocumentTimerOnce)
{
    show();
    dialog->errorFlag = TRUE;
    LogCapture log;
    // After-init returns 0, clears errorFlag and starts the document-complete timer.
    EXPECT_EQ(0, send(WM_AFTERINIT));
    EXPECT_FALSE(dialog->errorFlag);
    EXPECT_TRUE(dialog->docCompleteTimerStarted);
    EXPECT_EQ(DOCUMENTCOMPLETE_TIMER, dialog->timerDocComplete);
    EXPECT_TRUE(log.has(afterInitRecord + "onAfterInit - Before Navigate to: https://example.org/"));
    EXPECT_TRUE(running(DOCUMENTCOMPLETE_TIMER));
    // The first check killed the timer. Had this second after-init started it again, the check
    // below would see it running.
    send(WM_AFTERINIT);
    EXPECT_FALSE(running(DOCUMENTCOMPLETE_TIMER));
}

struct NoDocumentTimer {
    const char* name;
    int mode;
    bool engine;
};

class NoDocumentTimerTest : public QuorvelDlgIETest, public testing::WithParamInterface<NoDocumentTimer> {};

TEST_P(NoDocumentTimerTest, AfterInitLeavesTheDocumentTimerOff)
{
    theApp.config.mode = GetParam().mode;
    // Presentation, media files and the engine report never start the document timer.
    show(GetParam().engine);
    send(WM_AFTERINIT);
    EXPECT_FALSE(dialog->docCompleteTimerStarted);
    EXPECT_FALSE(running(DOCUMENTCOMPLETE_TIMER));
}

INSTANTIATE_TEST_SUITE_P(Shows, NoDocumentTimerTest,
                         testing::Values(NoDocumentTimer{"Presentation", presentation_mode, false},
                                         NoDocumentTimer{"MediaFiles", media_files_mode, false},
                                         NoDocumentTimer{"EngineReport", url_list_mode, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RotationStart {
    const char* name;
    int mode;
    int timeOut;
    bool rotates;
};

class RotationStartTest : public QuorvelDlgIETest, public testing::WithParamInterface<RotationStart> {};

TEST_P(RotationStartTest, FirstDocumentArmsTheRotationOfAnAddressListOnly)
{
    theApp.config.mode = GetParam().mode;
    theApp.config.timeOut = GetParam().timeOut;
    show();
    LogCapture log;
    const TimerRecorder timers;
    // The rotation runs only for an address list with a nonzero interval, and its period then
    // equals timeOut, for example 3000 ms.
    send(WM_HTMLDOCCMPL);
    EXPECT_TRUE(dialog->documentCompleted);
    EXPECT_TRUE(log.has(documentRecord + "CQuorvelDlg::OnDocumentComplete - first time"));
    EXPECT_EQ(GetParam().rotates, running(URL_CHANGE_TIMER));
    // The pages change at the configured interval, in milliseconds.
    EXPECT_EQ(timers.periodOf(URL_CHANGE_TIMER), GetParam().rotates ? static_cast<UINT>(GetParam().timeOut) : 0u);
}

INSTANTIATE_TEST_SUITE_P(Shows, RotationStartTest,
                         testing::Values(RotationStart{"AddressList", url_list_mode, 3000, true},
                                         RotationStart{"NoInterval", url_list_mode, 0, false},
                                         RotationStart{"Presentation", presentation_mode, 3000, false},
                                         RotationStart{"MediaFiles", media_files_mode, 3000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuorvelDlgIETest, FirstDocumentStopsTheAnimationAndLaterOnesOnlyLog)
{
    show();
    HWND animation = dialog->LoadingAnimation.m_hWnd;
    ASSERT_TRUE(IsWindowVisible(animation));
    send(WM_HTMLDOCCMPL);
    EXPECT_FALSE(IsWindowVisible(animation));
    EXPECT_TRUE(dialog->contentShown);
    // This check kills the rotation timer, so a second document that armed it again would show up
    // below.
    ASSERT_TRUE(running(URL_CHANGE_TIMER));

    LogCapture log;
    dialog->errorFlag = TRUE;
    send(WM_HTMLDOCCMPL);
    // The logged message carries the error flag's value.
    EXPECT_TRUE(log.has(documentRecord + "CQuorvelDlg::OnDocumentComplete - error 1"));
    EXPECT_FALSE(log.has(documentRecord + "LoadingAnimation stopped"));
    // The rotation is armed by the first document only.
    EXPECT_FALSE(running(URL_CHANGE_TIMER));
}

TEST_F(QuorvelDlgIETest, DocumentAfterAnErrorStopsTheAnimationButShowsNothing)
{
    show();
    // With an error before the first document, the animation is stopped but the content is not
    // marked shown.
    dialog->errorFlag = TRUE;
    LogCapture log;
    send(WM_HTMLDOCCMPL);
    EXPECT_TRUE(log.has(documentRecord + "LoadingAnimation stopped"));
    EXPECT_FALSE(IsWindowVisible(dialog->LoadingAnimation.m_hWnd));
    EXPECT_FALSE(dialog->contentShown);
}

TEST_F(QuorvelDlgIETest, AfterInitWithoutAnAddressLeavesTheDocumentTimerOff)
{
    theApp.config.urlList.clear();
    show();
    // Even with no address, one view is created, yet no document timer starts.
    ASSERT_EQ(1u, dialog->views.ieViews.size());
    send(WM_AFTERINIT);
    EXPECT_FALSE(dialog->docCompleteTimerStarted);
    EXPECT_FALSE(running(DOCUMENTCOMPLETE_TIMER));
}

TEST_F(QuorvelDlgIETest, FirstDocumentShowsTheViewsInTheRegionOfTheShow)
{
    show();
    ASSERT_EQ(1u, dialog->views.ieViews.size());
    HWND view = dialog->views.ieViews[0]->m_hWnd;
    // Hiding the dialog also hides its child view, so visibility afterwards shows that the first
    // document brought both back.
    ShowWindow(dialog->m_hWnd, SW_HIDE);
    ASSERT_FALSE(IsWindowVisible(view));
    send(WM_HTMLDOCCMPL);
    EXPECT_TRUE(IsWindowVisible(dialog->m_hWnd));
    EXPECT_TRUE(IsWindowVisible(view));
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // The window region must be a single rectangle equal to screensaverRect.
    ASSERT_EQ(SIMPLEREGION, GetWindowRgn(dialog->m_hWnd, region));
    RECT box;
    GetRgnBox(region, &box);
    DeleteObject(region);
    EXPECT_TRUE(EqualRect(&box, &dialog->screensaverRect));
}

struct RegionCase {
    const char* name;
    int monitorMode;
    size_t views;
};

class QuorvelDlgIERegionTest : public QuorvelDlgIETest, public testing::WithParamInterface<RegionCase> {};

// On two monitors with a footer the region takes in both monitors, the views on them and
// the footer, not the primary's content area alone. Same on every monitor: the views
// (0, 0, 1280, 1024) and (1280, 0, 3200, 1080), the footer under the second. Across all
// monitors: the view (0, 0, 3200, 1040), so only the footer (1280, 1040, 3200, 1080) takes
// the region down to the bottom.
TEST_P(QuorvelDlgIERegionTest, OnTwoMonitorsTheRegionTakesInEveryViewAndTheFooter)
{
    const FakeDesktop desktop({{{0, 0, 1920, 1080}, true}, {{-1280, 0, 0, 1024}, false}});
    theApp.config.showFooter = 1;
    show(false, GetParam().monitorMode);
    ASSERT_EQ(GetParam().views, dialog->views.ieViews.size());
    send(WM_HTMLDOCCMPL);
    EXPECT_EQ((RECT{0, 0, 3200, 1080}), regionBox(dialog->m_hWnd));
}

// Same on every monitor gives one view per monitor; across all gives one spanning view.
INSTANTIATE_TEST_SUITE_P(Modes, QuorvelDlgIERegionTest,
                         testing::Values(RegionCase{"SameOnEvery", MONITOR_SAME_ON_EVERY, 2},
                                         RegionCase{"AcrossAll", MONITOR_MULTI_SCREEN, 1}),
                         [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

} // namespace
