#pragma once
// The two layouts of the two-monitor X server (tools/xorg/two-monitors.conf) as the system
// and a show must see them, written out by hand: the monitors in the system's enumeration
// order, and the screen rectangles of a show's window, footer and views in each monitor
// mode. QV_MONITOR_LAYOUT names the layout a run is for; every test of a run first checks
// that the system reports exactly that layout.
#include "framework/Win.h"
#include "tests/qvedge/support/RectTesting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

struct ReportedMonitor {
    RECT rect;
    bool primary;
};

inline bool operator==(const ReportedMonitor& a, const ReportedMonitor& b)
{
    return a.rect == b.rect && a.primary == b.primary;
}

inline std::ostream& operator<<(std::ostream& out, const ReportedMonitor& m)
{
    return out << m.rect << (m.primary ? " primary" : "");
}

// The screen rectangles of a show's views, view 0 (the one that is heard) first.
struct ModeViews {
    std::vector<RECT> withoutFooter;
    std::vector<RECT> withFooter;
};

struct TwoMonitorLayout {
    const char* name;
    std::vector<ReportedMonitor> monitors;
    // The union of the monitors: where the show's window and its touch window lie.
    RECT desktop;
    // The footer strip at the bottom of the primary monitor.
    RECT footer;
    ModeViews mainOnly;
    ModeViews sameOnEvery;
    ModeViews acrossAll;
};

// The monitors as the system enumerates them.
std::vector<ReportedMonitor> reportedMonitors();

// A multi-monitor mode of a show's configuration, with or without a footer.
struct ModeCase {
    const char* name;
    const char* token;
    ModeViews TwoMonitorLayout::*views;
    bool footer;

    const std::vector<RECT>& viewsOn(const TwoMonitorLayout& layout) const
    {
        return footer ? (layout.*views).withFooter : (layout.*views).withoutFooter;
    }
};

void PrintTo(const ModeCase& c, std::ostream* out);
// Every mode, with and without a footer.
const std::vector<ModeCase>& everyModeCase();
std::vector<ModeCase> modeCasesWithFooter();
std::string modeCaseName(const testing::TestParamInfo<ModeCase>& info);

// Fails the test unless QV_MONITOR_LAYOUT names a layout and the system reports exactly it.
class TwoMonitorTest : public testing::Test {
protected:
    void SetUp() override;

    const TwoMonitorLayout* layout = nullptr;
};
