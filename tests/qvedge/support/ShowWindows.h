#pragma once
// A running show's windows as another process sees them: when they are shown, their screen
// rectangles, the touch window its dialog owns, and the dialog's window region.
#include "framework/Win.h"
#include "tests/qvedge/support/EdgeShow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// The window class of the scripted runtime's content windows, one a view (in the ANSI
// form these lookups take; the runtime's own is in webview2/testprovider/ContentWindow.h).
constexpr const char* CONTENT_WINDOW_CLASS = "QuorvelRuntimeContent";
// The window class of the Internet Explorer control in each view of the fallback.
constexpr const char* IE_CONTROL_CLASS = "Shell Embedding";

// A show that moves to its next address every 100 ms: its first rotation step comes from
// the show's loop, so it tells that the handler that showed the views has returned.
ShowConfig rotatingShow();
// Waits until the rotating show has shown that many views and taken its first rotation
// step; the show's dialog, null when that does not happen within the limit.
HWND waitUntilShown(const EdgeShow& show, size_t views);

RECT windowRect(HWND window);
std::vector<RECT> windowRects(const std::vector<HWND>& windows);
// By left, then top, right and bottom: for comparing rectangles whose order does not matter.
std::vector<RECT> sortedRects(std::vector<RECT> rects);
// A screen rectangle in the client coordinates of the show's dialog, which lies over the
// whole desktop.
RECT inDialog(const RECT& screen, const RECT& desktop);

// The dialog of the process that the window owns, shown or not; null when none.
HWND ownedDialog(DWORD processId, HWND owner);

// The window's region once it has one; null when it has none within the limit. The caller
// deletes it.
HRGN waitForWindowRegion(HWND window, DWORD limitMs);
bool regionCovers(HRGN region, const RECT& rect);

// The exit conditions of a show, and whether they show the touch window.
struct TouchCase {
    const char* name;
    std::vector<std::string> exitConditions;
    bool shown;
};
void PrintTo(const TouchCase& c, std::ostream* out);
// A touch exit, and every other exit without it.
const std::vector<TouchCase>& touchCases();
std::string touchCaseName(const testing::TestParamInfo<TouchCase>& info);
// Runs a rotating show with the case's exit conditions until it shows that many views: its
// touch window is visible only for a touch exit and covers exactly that rectangle.
void expectTouchWindow(const TouchCase& c, size_t views, const RECT& covers);
