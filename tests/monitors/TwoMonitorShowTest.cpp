// Shows of the real qvedge.scr with the scripted runtime beside a copy of it, on two
// monitors side by side: where its views, its touch window and, after the fallback, its
// Internet Explorer views lie on the screen, which view is heard, and that the rotation
// moves every view. The views are told apart by their bounds in the runtime's journal.
#include "qvedge/display/QuorvelDlg.h"
#include "tests/monitors/TwoMonitorDesktop.h"
#include "tests/qvedge/support/EdgeShow.h"
#include "tests/qvedge/support/ShowWindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string A = "https://a.example/";
const std::string B = "https://b.example/";
const std::string C = "https://c.example/";
const char* const FOOTER_TITLE = "Quorvel footer on the primary monitor";

RECT parseBounds(const std::string& text)
{
    RECT r = {};
    sscanf(text.c_str(), "%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom);
    return r;
}

// Each view's last bounds, by the journal's name of the view.
std::map<std::string, RECT> boundsByView(const Journal& journal)
{
    std::map<std::string, RECT> bounds;
    for (const JournalCall& call : callsOf(journal, "put_Bounds"))
        bounds[call.who] = parseBounds(call.field("bounds"));
    return bounds;
}

std::string lastMuteOf(const Journal& journal, const std::string& who)
{
    std::string value = "never";
    for (const JournalCall& call : callsOf(journal, "put_IsMuted"))
        if (call.who == who)
            value = call.field("value");
    return value;
}

std::vector<std::string> navigationsOf(const Journal& journal, const std::string& who)
{
    std::vector<std::string> addresses;
    for (const JournalCall& call : callsOf(journal, "Navigate"))
        if (call.who == who)
            addresses.push_back(call.field("uri"));
    return addresses;
}

ShowConfig configFor(const ModeCase& c)
{
    ShowConfig config = rotatingShow();
    config.monitorMode = c.token;
    if (c.footer)
        config.footerTitle = FOOTER_TITLE;
    return config;
}

class TwoMonitorShowTest : public TwoMonitorTest, public testing::WithParamInterface<ModeCase> {};

TEST_F(TwoMonitorTest, TheSystemReportsTheNamedLayout)
{
    // The check is the fixture's: the monitors in enumeration order and the virtual screen.
    SUCCEED() << layout->name;
}

// The views lie exactly over the rectangles of the mode, on the monitors they belong to,
// the show's window over both monitors; only view 0 is heard.
TEST_P(TwoMonitorShowTest, TheViewsCoverTheRectanglesOfTheMode)
{
    const std::vector<RECT>& expected = GetParam().viewsOn(*layout);
    EdgeShow show;
    ASSERT_TRUE(show.start(configFor(GetParam())));
    HWND dialog = waitUntilShown(show, expected.size());
    ASSERT_NE(nullptr, dialog) << describeJournal(show.journal());
    EXPECT_EQ(layout->desktop, windowRect(dialog));

    const std::vector<RECT> contents = windowRects(visibleWindowsOfClass(show.processId(), CONTENT_WINDOW_CLASS));
    EXPECT_EQ(sortedRects(expected), sortedRects(contents));

    const Journal journal = show.journal();
    const std::map<std::string, RECT> bounds = boundsByView(journal);
    std::vector<RECT> journalled;
    for (const auto& view : bounds) {
        journalled.push_back(view.second);
        // Only view 0 is heard.
        const bool heard = view.second == inDialog(expected.front(), layout->desktop);
        EXPECT_EQ(heard ? "0" : "1", lastMuteOf(journal, view.first)) << view.first << " at " << view.second;
    }
    std::vector<RECT> expectedBounds;
    for (const RECT& view : expected)
        expectedBounds.push_back(inDialog(view, layout->desktop));
    EXPECT_EQ(sortedRects(expectedBounds), sortedRects(journalled)) << describeJournal(journal);
    EXPECT_TRUE(closesCleanly(show));
}

INSTANTIATE_TEST_SUITE_P(Modes, TwoMonitorShowTest, testing::ValuesIn(everyModeCase()), modeCaseName);

// Every view moves through the list, each in its own journal lines.
TEST_F(TwoMonitorTest, TheRotationMovesEveryView)
{
    const std::vector<RECT>& expected = layout->sameOnEvery.withoutFooter;
    ShowConfig config;
    config.monitorMode = "same_on_every";
    config.addresses = {A, B, C};
    config.timeOut = 50;
    EdgeShow show;
    ASSERT_TRUE(show.start(config));
    const auto everyViewMoved = [&](const Journal& journal) {
        const std::map<std::string, RECT> bounds = boundsByView(journal);
        if (bounds.size() < expected.size())
            return false;
        for (const auto& view : bounds)
            if (navigationsOf(journal, view.first).size() < 4)
                return false;
        return true;
    };
    ASSERT_TRUE(show.waitForJournal(everyViewMoved)) << describeJournal(show.journal());
    ASSERT_TRUE(closesCleanly(show));
    const Journal journal = show.journal();
    EXPECT_EQ(expected.size(), boundsByView(journal).size()) << describeJournal(journal);
    for (const auto& view : boundsByView(journal)) {
        const std::vector<std::string> addresses = navigationsOf(journal, view.first);
        ASSERT_GE(addresses.size(), 4u);
        EXPECT_EQ(std::vector<std::string>({A, B, C, A}), std::vector<std::string>(addresses.begin(), addresses.begin() + 4))
            << view.first << " at " << view.second;
    }
}

class TwoMonitorTouchTest : public TwoMonitorTest, public testing::WithParamInterface<TouchCase> {};

// Shown only for a touch exit, over every monitor.
TEST_P(TwoMonitorTouchTest, TheTouchWindowCoversEveryMonitorOnlyForATouchExit)
{
    expectTouchWindow(GetParam(), layout->sameOnEvery.withoutFooter.size(), layout->desktop);
}

INSTANTIATE_TEST_SUITE_P(ExitConditions, TwoMonitorTouchTest, testing::ValuesIn(touchCases()), touchCaseName);

class TwoMonitorFallbackTest : public TwoMonitorTest, public testing::WithParamInterface<ModeCase> {};

// The runtime cannot make its environment: the Internet Explorer views come on screen in
// the WebView2 views' place; once a document has completed (which Wine's control never
// reports, so the test posts it), the show's window region takes in every view and the
// footer.
TEST_P(TwoMonitorFallbackTest, InternetExplorerViewsCoverTheRectanglesAndTheRegionTakesThemIn)
{
    const std::vector<RECT>& expected = GetParam().viewsOn(*layout);
    EdgeShow show("create_environment_hr=0x80004005");
    ASSERT_TRUE(show.start(configFor(GetParam())));
    // A view may be shown before its control has been sized.
    std::vector<RECT> views;
    for (DWORD start = GetTickCount(); GetTickCount() - start < SHOW_STEP_LIMIT_MS; Sleep(50)) {
        views = sortedRects(windowRects(visibleWindowsOfClass(show.processId(), IE_CONTROL_CLASS)));
        if (views == sortedRects(expected))
            break;
    }
    EXPECT_EQ(sortedRects(expected), views);
    HWND dialog = show.waitForDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(visibleWindowsOfClass(show.processId(), CONTENT_WINDOW_CLASS).empty());

    ASSERT_TRUE(PostMessageA(dialog, WM_HTMLDOCCMPL, 0, 0));
    HRGN region = waitForWindowRegion(dialog, SHOW_STEP_LIMIT_MS);
    ASSERT_NE(nullptr, region);
    for (const RECT& view : expected)
        EXPECT_TRUE(regionCovers(region, inDialog(view, layout->desktop))) << "view " << view;
    EXPECT_TRUE(regionCovers(region, inDialog(layout->footer, layout->desktop))) << "footer " << layout->footer;
    DeleteObject(region);
    EXPECT_TRUE(closesCleanly(show));
}

INSTANTIATE_TEST_SUITE_P(Modes, TwoMonitorFallbackTest, testing::ValuesIn(modeCasesWithFooter()), modeCaseName);

} // namespace
