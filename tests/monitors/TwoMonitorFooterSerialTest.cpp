// The footer line of a show on two monitors side by side, as the screen shows it: at the
// bottom of the primary monitor, centred on it, with no view over it. Run alone: it reads
// the screen, where another test's show would lie over this one.
#include "tests/qvedge/support/ShowWindows.h"
#include "tests/monitors/TwoMonitorDesktop.h"
#include "tests/qvedge/support/EdgeShow.h"
#include "tests/qvedge/support/WindowCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const char* const FOOTER_TITLE = "Quorvel footer on the primary monitor";
// The footer's text is drawn antialiased in grey on black; its core pixels are at least
// this bright.
constexpr std::uint32_t TEXT_LEVEL = 0x60;
// Glyph edges and side bearings may move the inked box by a few pixels.
constexpr LONG CENTRE_TOLERANCE = 4;

bool grey(std::uint32_t colour)
{
    const std::uint32_t r = colour >> 16, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    return r == g && g == b;
}

bool text(std::uint32_t colour)
{
    return grey(colour) && (colour & 0xFF) >= TEXT_LEVEL;
}

bool black(std::uint32_t colour)
{
    return colour == 0;
}

// The cases whose views leave the footer strip free: the views of the mode "same on every
// monitor" lie over it.
std::vector<ModeCase> visibleFooterCases()
{
    std::vector<ModeCase> cases = modeCasesWithFooter();
    cases.erase(std::remove_if(cases.begin(), cases.end(),
                               [](const ModeCase& c) { return c.views == &TwoMonitorLayout::sameOnEvery; }),
                cases.end());
    return cases;
}

class TwoMonitorFooterTest : public TwoMonitorTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(TwoMonitorFooterTest, TheFooterLineLiesAtTheBottomOfThePrimaryMonitor)
{
    const std::vector<RECT>& views = GetParam().viewsOn(*layout);
    ShowConfig config = rotatingShow();
    config.monitorMode = GetParam().token;
    config.footerTitle = FOOTER_TITLE;
    EdgeShow show;
    ASSERT_TRUE(show.start(config));
    ASSERT_NE(nullptr, waitUntilShown(show, views.size())) << describeJournal(show.journal());

    const RECT& strip = layout->footer;
    const RECT whole = {0, 0, strip.right - strip.left, strip.bottom - strip.top};
    RECT inked = {};
    for (DWORD start = GetTickCount(); IsRectEmpty(&inked) && GetTickCount() - start < SHOW_STEP_LIMIT_MS; Sleep(50))
        inked = WindowCapture::ofScreen(strip).boxOf(whole, text);
    ASSERT_FALSE(IsRectEmpty(&inked)) << "no footer text in " << strip;
    const WindowCapture footer = WindowCapture::ofScreen(strip);
    EXPECT_TRUE(footer.all(whole, grey)) << "a view lies over the footer strip " << strip;
    const LONG centre = (inked.left + inked.right) / 2;
    EXPECT_LE(std::labs(centre - whole.right / 2), CENTRE_TOLERANCE) << "inked " << inked << " in " << strip;

    // Without a view there, the other monitor shows the dialog's black.
    for (const ReportedMonitor& monitor : layout->monitors) {
        const bool covered = std::any_of(views.begin(), views.end(), [&](const RECT& view) {
            RECT overlap;
            return IntersectRect(&overlap, &view, &monitor.rect) != FALSE;
        });
        if (covered)
            continue;
        const RECT area = {0, 0, monitor.rect.right - monitor.rect.left, monitor.rect.bottom - monitor.rect.top};
        EXPECT_TRUE(WindowCapture::ofScreen(monitor.rect).all(area, black)) << "monitor " << monitor;
    }
    EXPECT_TRUE(closesCleanly(show));
}

INSTANTIATE_TEST_SUITE_P(Modes, TwoMonitorFooterTest, testing::ValuesIn(visibleFooterCases()), modeCaseName);

} // namespace
