// The start-up's error box on two monitors side by side: every place it jumps to lies on
// the primary monitor. A clock of the test's own runs 16 seconds on at each of its calls,
// so the box moves at each of its timer notifications.
#include "qvedge/config/ConfigLoading.h"
#include "qvedge/config/ErrorBox.h"
#include "tests/qvedge/support/ShowWindows.h"
#include "tests/monitors/TwoMonitorDesktop.h"
#include "tests/qvedge/support/ErrorBoxWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr size_t MOVES = 12;
constexpr DWORD MOVES_LIMIT_MS = 30000;

std::atomic<time_t> steppingNow{1000};

time_t steppingClock()
{
    return steppingNow += ERROR_BOX_STAY_SECONDS + 1;
}

// The box's top-left corners after each of its moves, then its OK button.
std::vector<POINT> watchMoves()
{
    std::vector<POINT> places;
    HWND box = waitForErrorBox(GetCurrentProcessId(), MOVES_LIMIT_MS);
    if (!box)
        return places;
    POINT last = {windowRect(box).left, windowRect(box).top};
    for (DWORD start = GetTickCount(); places.size() < MOVES && GetTickCount() - start < MOVES_LIMIT_MS; Sleep(5)) {
        const RECT now = windowRect(box);
        if (now.left != last.x || now.top != last.y) {
            last = {now.left, now.top};
            places.push_back(last);
        }
    }
    clickOk(box);
    return places;
}

TEST_F(TwoMonitorTest, TheErrorBoxWandersOverThePrimaryMonitorOnly)
{
    errorBoxClock = steppingClock;
    std::srand(3);
    std::vector<POINT> places;
    std::thread watcher([&] { places = watchMoves(); });
    showConfigurationError(CONFIG_NOT_READABLE);
    watcher.join();

    ASSERT_EQ(MOVES, places.size());
    const ReportedMonitor primary =
        *std::find_if(layout->monitors.begin(), layout->monitors.end(), [](const ReportedMonitor& m) { return m.primary; });
    // A 300 x 100 box at any of the places lies inside the primary monitor.
    for (const POINT& place : places) {
        EXPECT_GE(place.x, primary.rect.left) << place.x << "," << place.y;
        EXPECT_LE(place.x, primary.rect.right - ERROR_BOX_PLACE_WIDTH) << place.x << "," << place.y;
        EXPECT_GE(place.y, primary.rect.top) << place.x << "," << place.y;
        EXPECT_LE(place.y, primary.rect.bottom - ERROR_BOX_PLACE_HEIGHT) << place.x << "," << place.y;
    }
}

} // namespace
