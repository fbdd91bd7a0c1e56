/*
 * Helpers for show tests that look at the running program's windows from another process. They
 * cover a rotating configuration and a wait for its views, reading and sorting rectangles, finding
 * the dialog a window owns, waiting for and checking window regions, and the touch-window cases.
 * expectTouchWindow ties these together: it starts an EdgeShow, waits on its journal, finds the
 * dialog owned by the show's dialog, checks that dialog's visibility and rectangle, and closes the
 * show.
 */
#include "tests/qvedge/support/ShowWindows.h"

#include "tests/qvedge/support/RectTesting.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace {

struct OwnedSearch {
    DWORD processId;
    HWND owner;
    HWND found;
};

// Called by EnumWindows for each top-level window; returning FALSE stops the enumeration at the
// first match.
BOOL CALLBACK searchOwned(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<OwnedSearch*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char className[16] = {};
    // A class name longer than the buffer is cut short and so can never equal "#32770".
    GetClassNameA(window, className, sizeof className);
    if (processId == search->processId && std::string(className) == "#32770" &&
        GetWindow(window, GW_OWNER) == search->owner) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

ShowConfig rotatingShow()
{
    ShowConfig config;
    config.addresses = {"https://a.example/", "https://b.example/"};
    config.timeOut = 100;
    return config;
}

HWND waitUntilShown(const EdgeShow& show, size_t views)
{
    const auto rotated = [views](const Journal& journal) {
        // More Navigate calls than views means a rotation step was taken: with 2 views at least 3
        // are needed.
        return shownViewCount(journal) >= views && callsOf(journal, "Navigate").size() > views;
    };
    // The dialog is looked for only after the journal condition holds.
    return show.waitForJournal(rotated) ? show.waitForDialog() : nullptr;
}

RECT windowRect(HWND window)
{
    RECT rect = {};
    // When GetWindowRect fails the rectangle stays all zero.
    GetWindowRect(window, &rect);
    return rect;
}

std::vector<RECT> windowRects(const std::vector<HWND>& windows)
{
    std::vector<RECT> rects;
    for (HWND window : windows)
        rects.push_back(windowRect(window));
    return rects;
}

std::vector<RECT> sortedRects(std::vector<RECT> rects)
{
    std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) {
        // std::tie compares member by member, so ties on left are settled by top, then right, then
        // bottom.
        return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
    });
    return rects;
}

RECT inDialog(const RECT& screen, const RECT& desktop)
{
    RECT client = screen;
    // A desktop whose origin is (-1920, 0) maps the screen point (-1920, 0) to (0, 0) in the
    // dialog.
    OffsetRect(&client, -desktop.left, -desktop.top);
    return client;
}

HWND ownedDialog(DWORD processId, HWND owner)
{
    OwnedSearch search{processId, owner, nullptr};
    // Owned windows are top-level, so EnumWindows reaches them.
    EnumWindows(searchOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HRGN waitForWindowRegion(HWND window, DWORD limitMs)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // Polls every 20 ms; unsigned subtraction keeps the elapsed time right across a tick-count
    // wrap.
    for (DWORD start = GetTickCount(); GetTickCount() - start < limitMs; Sleep(20)) {
        // GetWindowRgn returns ERROR while the window has no region.
        if (GetWindowRgn(window, region) != ERROR)
            return region;
    }
    DeleteObject(region);
    return nullptr;
}

bool regionCovers(HRGN region, const RECT& rect)
{
    HRGN wanted = CreateRectRgnIndirect(&rect);
    HRGN outside = CreateRectRgn(0, 0, 0, 0);
    // The part of rect outside the region is empty (NULLREGION) only when the region covers all of
    // it.
    const bool covered = CombineRgn(outside, wanted, region, RGN_DIFF) == NULLREGION;
    DeleteObject(outside);
    DeleteObject(wanted);
    return covered;
}

void PrintTo(const TouchCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<TouchCase>& touchCases()
{
    // Only the Touch case lists "touch" and expects the touch window shown.
    static const std::vector<TouchCase> cases = {
        {"Touch", {"keyboard_button", "touch"}, true},
        {"EveryOtherExit", {"keyboard_button", "mouse_move", "mouse_button", "esc_key"}, false},
    };
    return cases;
}

std::string touchCaseName(const testing::TestParamInfo<TouchCase>& info)
{
    return info.param.name;
}

void expectTouchWindow(const TouchCase& c, size_t views, const RECT& covers)
{
    ShowConfig config = rotatingShow();
    config.exitConditions = c.exitConditions;
    EdgeShow show;
    ASSERT_TRUE(show.start(config));
    HWND dialog = waitUntilShown(show, views);
    ASSERT_NE(nullptr, dialog) << describeJournal(show.journal());
    HWND touch = ownedDialog(show.processId(), dialog);
    ASSERT_NE(nullptr, touch);
    EXPECT_EQ(c.shown, IsWindowVisible(touch) != FALSE);
    EXPECT_EQ(covers, windowRect(touch));
    EXPECT_TRUE(closesCleanly(show));
}
