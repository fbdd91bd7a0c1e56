/*
 * Tests how the full-screen show window and its views are laid out on fake desktops, and how the
 * window is then placed and clipped. Each case builds a MonitorLayout while a FakeDesktop is alive
 * and passes it to computeFullScreen. It then compares the window rectangle in desktop coordinates
 * and the screensaver, page, footer and view rectangles, which are relative to the window's
 * top-left corner. The placement tests drive applyFullScreen and applySizeRegion through a real
 * pop-up window, whose WM_SIZE handling runs the same region step.
 */
#include "qvedge/display/FullScreenGeometry.h"

#include "framework/CWnd.h"
#include "tests/qvedge/support/FakeDesktop.h"
#include "tests/qvedge/support/RectTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every desktop below contains this primary, so its offset inside the window shows where the page
// goes.
const RECT primaryFullHd = {0, 0, 1920, 1080};
const std::vector<FakeMonitor> oneMonitor = {{primaryFullHd, true}};
// The primary enumerated first, a second monitor to its left.
const std::vector<FakeMonitor> twoMonitors = {{primaryFullHd, true}, {{-1280, 0, 0, 1024}, false}};
// With the primary second, the window starts 1920 to its left, so the page begins at window x 1920
// and the third monitor at 1920 + 1920 = 3840.
const std::vector<FakeMonitor> threeMonitorsPrimarySecond = {
    {{-1920, 0, 0, 1080}, false}, {primaryFullHd, true}, {{1920, 0, 3200, 1024}, false}};

// One table row: the desktop and the three inputs of computeFullScreen, followed by every field of
// the FullScreenLayout it must produce.
struct GeometryCase {
    std::string name;
    std::vector<FakeMonitor> desktop;
    // The cases map 1 and 3 to MainMonitorOnly, 2 to SameOnEveryMonitor and 4 to
    // AcrossAllMonitors.
    int monitorMode;
    // When set, the cases show the monitor mode is ignored and only the primary is covered.
    bool engineMode;
    bool showFooter;
    RECT screenRect;
    RECT screensaverRect;
    RECT htmlRect;
    RECT footerRect;
    ViewPlan viewPlan;
    std::vector<RECT> viewRects;
};

// Lets gtest print a failing parameter by its case name instead of dumping its bytes.
void PrintTo(const GeometryCase& c, std::ostream* out)
{
    *out << c.name;
}

class FullScreenGeometryTest : public testing::TestWithParam<GeometryCase> {};

TEST_P(FullScreenGeometryTest, LaysOutTheWindowAndTheViews)
{
    const GeometryCase& c = GetParam();
    // The fake desktop must outlive both Build and computeFullScreen, since computeFullScreen
    // counts the monitors again.
    FakeDesktop desktop(c.desktop);
    MonitorLayout layout;
    layout.Build();

    const FullScreenLayout screen = computeFullScreen(layout, c.monitorMode, c.engineMode, c.showFooter);
    EXPECT_EQ(c.screenRect, screen.screenRect);
    EXPECT_EQ(c.screensaverRect, screen.screensaverRect);
    EXPECT_EQ(c.htmlRect, screen.htmlRect);
    EXPECT_EQ(c.footerRect, screen.footerRect);
    EXPECT_EQ(c.viewPlan, screen.viewPlan);
    EXPECT_EQ(c.viewRects, screen.viewRects);
}

// The footer rectangle when no footer is shown, and the region box of a window without a region.
const RECT none = {0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Desktops, FullScreenGeometryTest,
    testing::Values(
        GeometryCase{"OneMonitor", oneMonitor, 2, false, false, primaryFullHd, primaryFullHd, primaryFullHd, none,
                     ViewPlan::MainMonitorOnly, {primaryFullHd}},
        GeometryCase{"OneMonitorWithFooter", oneMonitor, 2, false, true, primaryFullHd, primaryFullHd,
                     {0, 0, 1920, 1040}, {0, 1040, 1920, 1080}, ViewPlan::MainMonitorOnly, {{0, 0, 1920, 1040}}},
        // View i lies on record i's monitor: view 0 on the monitor enumerated last.
        GeometryCase{"TwoMonitorsSameOnEvery", twoMonitors, 2, false, false, {-1280, 0, 1920, 1080},
                     {0, 0, 3200, 1080}, {1280, 0, 3200, 1080}, none, ViewPlan::SameOnEveryMonitor,
                     {{0, 0, 1280, 1024}, {1280, 0, 3200, 1080}}},
        // The primary's view is not shortened: it lies over the footer strip.
        GeometryCase{"TwoMonitorsSameOnEveryWithFooter", twoMonitors, 2, false, true, {-1280, 0, 1920, 1080},
                     {0, 0, 3200, 1080}, {1280, 0, 3200, 1040}, {1280, 1040, 3200, 1080},
                     ViewPlan::SameOnEveryMonitor, {{0, 0, 1280, 1024}, {1280, 0, 3200, 1080}}},
        GeometryCase{"TwoMonitorsAcrossAll", twoMonitors, 4, false, false, {-1280, 0, 1920, 1080},
                     {0, 0, 3200, 1080}, {1280, 0, 3200, 1080}, none, ViewPlan::AcrossAllMonitors,
                     {{0, 0, 3200, 1080}}},
        GeometryCase{"TwoMonitorsAcrossAllWithFooter", twoMonitors, 4, false, true, {-1280, 0, 1920, 1080},
                     {0, 0, 3200, 1080}, {1280, 0, 3200, 1040}, {1280, 1040, 3200, 1080},
                     ViewPlan::AcrossAllMonitors, {{0, 0, 3200, 1040}}},
        // The window still spans both monitors; the other one stays black.
        GeometryCase{"TwoMonitorsMainOnly", twoMonitors, 1, false, false, {-1280, 0, 1920, 1080},
                     {0, 0, 3200, 1080}, {1280, 0, 3200, 1080}, none, ViewPlan::MainMonitorOnly,
                     {{1280, 0, 3200, 1080}}},
        GeometryCase{"TwoMonitorsUnknownModeShowsTheMainOnly", twoMonitors, 3, false, false,
                     {-1280, 0, 1920, 1080}, {0, 0, 3200, 1080}, {1280, 0, 3200, 1080}, none,
                     ViewPlan::MainMonitorOnly, {{1280, 0, 3200, 1080}}},
        GeometryCase{"EngineModeCoversThePrimaryOnly", twoMonitors, 1, true, false, primaryFullHd, primaryFullHd,
                     primaryFullHd, none, ViewPlan::MainMonitorOnly, {primaryFullHd}},
        GeometryCase{"EngineModeIgnoresTheMonitorMode", twoMonitors, 2, true, true, primaryFullHd, primaryFullHd,
                     {0, 0, 1920, 1040}, {0, 1040, 1920, 1080}, ViewPlan::MainMonitorOnly,
                     {{0, 0, 1920, 1040}}},
        GeometryCase{"ThreeMonitorsPrimarySecond", threeMonitorsPrimarySecond, 2, false, false,
                     {-1920, 0, 3200, 1080}, {0, 0, 5120, 1080}, {1920, 0, 3840, 1080}, none,
                     ViewPlan::SameOnEveryMonitor, {{3840, 0, 5120, 1024}, {0, 0, 1920, 1080}, {1920, 0, 3840, 1080}}},
        GeometryCase{"MonitorAboveMovesTheContentDown", {{primaryFullHd, true}, {{0, -1080, 1920, 0}, false}}, 2,
                     false, true, {0, -1080, 1920, 1080}, {0, 0, 1920, 2160}, {0, 1080, 1920, 2120},
                     {0, 2120, 1920, 2160}, ViewPlan::SameOnEveryMonitor, {{0, 0, 1920, 1080}, {0, 1080, 1920, 2160}}}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return info.param.name; });

// Indices outside the records, both past the end and negative, give record 0 instead of failing.
TEST(FullScreenGeometryTest, RecordLookupFallsBackToRecordZero)
{
    MonitorLayout layout;
    layout.records = {{{0, 0, 10, 10}, 0}, {{10, 0, 20, 10}, 1}};
    EXPECT_EQ((RECT{10, 0, 20, 10}), recordAt(layout, 1));
    EXPECT_EQ((RECT{0, 0, 10, 10}), recordAt(layout, 2));
    EXPECT_EQ((RECT{0, 0, 10, 10}), recordAt(layout, -1));
}

// The layout is built once; the number of monitors that spreads the views is counted anew.
TEST(FullScreenGeometryTest, MonitorsAreCountedAfresh)
{
    MonitorLayout layout;
    {
        FakeDesktop built(twoMonitors);
        // The layout is built while two monitors exist, but the closing scope removes that desktop
        // before the computation runs.
        layout.Build();
    }
    FakeDesktop now(oneMonitor);
    const FullScreenLayout screen = computeFullScreen(layout, 2, false, false);
    EXPECT_EQ(ViewPlan::MainMonitorOnly, screen.viewPlan);
    EXPECT_EQ(std::vector<RECT>{screen.htmlRect}, screen.viewRects);
}

TEST(FullScreenGeometryTest, NoMonitorGivesEmptyRectanglesAndOneEmptyView)
{
    // An empty desktop yields an all-zero window; the footer still subtracts its 40 pixels, so the
    // page bottom becomes 0 - 40 = -40.
    FakeDesktop desktop({});
    MonitorLayout layout;
    layout.Build();
    const FullScreenLayout screen = computeFullScreen(layout, 2, false, true);
    EXPECT_EQ(none, screen.screenRect);
    EXPECT_EQ((RECT{0, 0, 0, -40}), screen.htmlRect);
    EXPECT_EQ(std::vector<RECT>{screen.htmlRect}, screen.viewRects);
}

// A pop-up that runs the dialog's OnSize step and records what its WM_SIZE saw.
class SizedWindow : public CWnd {
public:
    // A 320 x 200 visible pop-up has no frame, so its window and client rectangles share one size.
    SizedWindow()
    {
        CreateEx(0, AfxRegisterWndClass(0), "sized", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 200}, nullptr, 0);
    }

    bool fullScreenSet = false;
    bool contentShown = false;
    RECT screensaverRect = {};
    // Counts WM_SIZE messages that arrive while fullScreenSet is still false.
    int sizesBeforePlacement = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZE) {
            if (!fullScreenSet)
                ++sizesBeforePlacement;
            // The same step the dialog runs on every size change, given the window's current
            // flags.
            applySizeRegion(m_hWnd, fullScreenSet, contentShown, screensaverRect);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Builds only the two rectangles that placement reads: {100,50,900,650} gives a screensaver
// rectangle of {0,0,800,600}.
FullScreenLayout placedAt(const RECT& screen)
{
    FullScreenLayout layout;
    layout.screenRect = screen;
    layout.screensaverRect = {0, 0, screen.right - screen.left, screen.bottom - screen.top};
    return layout;
}

TEST(FullScreenPlacementTest, MovesTheWindowThenSetsTheFlagAndInvalidatesEverything)
{
    SizedWindow window;
    ASSERT_NE(nullptr, window.m_hWnd);
    // Clears the update region and the sizes counted during creation, so only the placement's own
    // effects are measured.
    ValidateRect(window.m_hWnd, nullptr);
    window.sizesBeforePlacement = 0;
    const FullScreenLayout layout = placedAt({100, 50, 900, 650});

    applyFullScreen(window.m_hWnd, layout, window.fullScreenSet);
    EXPECT_TRUE(window.fullScreenSet);
    // Exactly one resize came before the flag was set, which shows the window is moved first and
    // flagged afterwards.
    EXPECT_EQ(1, window.sizesBeforePlacement);
    RECT placed;
    GetWindowRect(window.m_hWnd, &placed);
    EXPECT_EQ(layout.screenRect, placed);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(window.m_hWnd, &update, FALSE));
    // The pending update covers the whole window-relative rectangle, so everything is repainted
    // after the move.
    EXPECT_EQ(layout.screensaverRect, update);
}

// The no-connection start flags the content as shown before the placement.
TEST(FullScreenPlacementTest, ContentShownBeforeThePlacementGetsTheWindowRegion)
{
    SizedWindow window;
    const FullScreenLayout layout = placedAt({0, 0, 1920, 1080});
    window.screensaverRect = layout.screensaverRect;
    window.contentShown = true;
    applyFullScreen(window.m_hWnd, layout, window.fullScreenSet);
    // Because the content counts as shown, the resize during placement clips the window to the
    // screensaver rectangle.
    EXPECT_EQ(layout.screensaverRect, regionBox(window.m_hWnd));
}

TEST(FullScreenPlacementTest, ContentNotShownLeavesTheWindowWithoutRegion)
{
    SizedWindow window;
    const FullScreenLayout layout = placedAt({0, 0, 1920, 1080});
    window.screensaverRect = layout.screensaverRect;
    applyFullScreen(window.m_hWnd, layout, window.fullScreenSet);
    // With contentShown false, the same resize sets no region, and regionBox reports an empty box.
    EXPECT_EQ(none, regionBox(window.m_hWnd));
}

TEST(FullScreenPlacementTest, SizeChangesAfterThePlacementLeaveTheRegionAlone)
{
    SizedWindow window;
    window.screensaverRect = {0, 0, 320, 200};
    window.contentShown = true;
    // Called directly with the flag still false, as before placement, so the region is set to 320
    // x 200.
    applySizeRegion(window.m_hWnd, false, true, window.screensaverRect);
    ASSERT_EQ(window.screensaverRect, regionBox(window.m_hWnd));

    window.fullScreenSet = true;
    window.screensaverRect = {0, 0, 1920, 1080};
    // This resize arrives after the flag is set, so the region must keep its earlier 320 x 200 box
    // even though screensaverRect has changed.
    MoveWindow(window.m_hWnd, 0, 0, 1920, 1080, TRUE);
    EXPECT_EQ((RECT{0, 0, 320, 200}), regionBox(window.m_hWnd));
}

} // namespace
