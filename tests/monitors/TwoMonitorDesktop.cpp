/*
 * Matches hand-written two-monitor layouts to the running system. SetUp picks the layout that
 * QV_MONITOR_LAYOUT names, then asserts that the monitors the system enumerates, in order and with
 * their primary flags, equal that layout's list, and that the virtual screen equals its desktop.
 * everyModeCase pairs each mode token with a member pointer to the layout's view rectangles,
 * without and with a footer.
 */
#include "tests/monitors/TwoMonitorDesktop.h"

#include <cstdlib>

namespace {

constexpr RECT PRIMARY = {0, 0, 1920, 1080};

// The footer strip is 40 pixels high (1080 - 1040), so each mode's footer views stop at y 1040 on
// the primary monitor.
const std::vector<TwoMonitorLayout> LAYOUTS = {
    {"right",
     {{PRIMARY, true}, {{1920, 0, 3200, 1024}, false}},
     {0, 0, 3200, 1080},
     {0, 1040, 1920, 1080},
     {{PRIMARY}, {{0, 0, 1920, 1040}}},
     // View 0 lies on the monitor enumerated last.
     {{{1920, 0, 3200, 1024}, PRIMARY}, {{1920, 0, 3200, 1024}, PRIMARY}},
     {{{0, 0, 3200, 1080}}, {{0, 0, 3200, 1040}}}},
    {"left",
     {{PRIMARY, true}, {{-1280, 0, 0, 1024}, false}},
     {-1280, 0, 1920, 1080},
     {0, 1040, 1920, 1080},
     {{PRIMARY}, {{0, 0, 1920, 1040}}},
     {{{-1280, 0, 0, 1024}, PRIMARY}, {{-1280, 0, 0, 1024}, PRIMARY}},
     {{{-1280, 0, 1920, 1080}}, {{-1280, 0, 1920, 1040}}}},
};

BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC, LPRECT rect, LPARAM param)
{
    // cbSize must be set before GetMonitorInfoA fills the rest.
    MONITORINFO info = {sizeof info};
    GetMonitorInfoA(monitor, &info);
    reinterpret_cast<std::vector<ReportedMonitor>*>(param)->push_back(
        {*rect, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    // TRUE keeps the enumeration going to the next monitor.
    return TRUE;
}

} // namespace

std::vector<ReportedMonitor> reportedMonitors()
{
    std::vector<ReportedMonitor> monitors;
    // With no device context and no clip rectangle, every monitor is enumerated, with its
    // rectangle in virtual-screen coordinates.
    EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<ModeCase>& everyModeCase()
{
    // Static, so every instantiation refers to one list built on first call.
    static const std::vector<ModeCase> cases = {
        {"MainOnly", "main_only", &TwoMonitorLayout::mainOnly, false},
        {"MainOnlyWithFooter", "main_only", &TwoMonitorLayout::mainOnly, true},
        {"SameOnEvery", "same_on_every", &TwoMonitorLayout::sameOnEvery, false},
        {"SameOnEveryWithFooter", "same_on_every", &TwoMonitorLayout::sameOnEvery, true},
        {"AcrossAll", "multi_monitor_screen", &TwoMonitorLayout::acrossAll, false},
        {"AcrossAllWithFooter", "multi_monitor_screen", &TwoMonitorLayout::acrossAll, true},
    };
    return cases;
}

std::vector<ModeCase> modeCasesWithFooter()
{
    std::vector<ModeCase> cases;
    for (const ModeCase& c : everyModeCase())
        if (c.footer)
            cases.push_back(c);
    return cases;
}

std::string modeCaseName(const testing::TestParamInfo<ModeCase>& info)
{
    return info.param.name;
}

void TwoMonitorTest::SetUp()
{
    const char* named = std::getenv("QV_MONITOR_LAYOUT");
    for (const TwoMonitorLayout& candidate : LAYOUTS) {
        if (named && candidate.name == std::string(named))
            layout = &candidate;
    }
    // A fatal failure in SetUp skips the test body, so no test runs with a null layout.
    ASSERT_NE(nullptr, layout) << "QV_MONITOR_LAYOUT names no layout: " << (named ? named : "(unset)")
                               << "; tools/run-tests.sh runs these tests on each layout of its two-monitor server";
    ASSERT_EQ(layout->monitors, reportedMonitors()) << "the system does not report the layout " << layout->name;
    // Right and bottom are origin plus size: for "left", -1280 + 3200 gives 1920.
    const RECT virtualScreen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    ASSERT_EQ(layout->desktop, virtualScreen);
}
