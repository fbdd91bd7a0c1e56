#include "tests/webview2/ProviderSession.h"
#include "tests/webview2/chromium/ChromiumSession.h"
#include "webview2/chromium/FrameWindow.h"

#include <gtest/gtest.h>

using namespace chromiumtest;

namespace {

constexpr RECT FRAME_BOUNDS = {0, 0, 16, 16};
constexpr unsigned RED = 0xff0000;
constexpr unsigned BLUE = 0x0000ff;
constexpr unsigned GREEN = 0x00ff00;
// The host's own colour, where no content window covers it.
constexpr unsigned WHITE = 0xffffff;

// 16x16 JPEG frames of one colour, as the screencast sends them.
const char* const RED_FRAME =
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQ"
    "ERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQU"
    "FBQUFBQUFBQUFBQUFBT/wAARCAAQABADAREAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAj/xAAUEAEAAAAAAAAAAAAA"
    "AAAAAAAA/8QAFgEBAQEAAAAAAAAAAAAAAAAAAAcJ/8QAFBEBAAAAAAAAAAAAAAAAAAAAAP/aAAwDAQACEQMRAD8AnRDGqYAA"
    "D//Z";
const char* const BLUE_FRAME =
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQ"
    "ERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQU"
    "FBQUFBQUFBQUFBQUFBT/wAARCAAQABADAREAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAn/xAAUEAEAAAAAAAAAAAAA"
    "AAAAAAAA/8QAFgEBAQEAAAAAAAAAAAAAAAAAAAYJ/8QAFBEBAAAAAAAAAAAAAAAAAAAAAP/aAAwDAQACEQMRAD8Anu1TQ4AA"
    "D//Z";

// Shows the window and waits for its first painting: one of the colours, whichever it is.
// The window's thread paints only once the frames posted to it before have been handled.
unsigned shownColour(FrameWindow& frames, HWND content, std::initializer_list<unsigned> colours)
{
    frames.show(true);
    unsigned seen = 0;
    pumpUntil([&] {
        seen = pixelAt(content, 8, 8);
        for (unsigned colour : colours)
            if (IsWindowVisible(content) && closeTo(seen, colour))
                return true;
        return false;
    });
    return seen;
}

} // namespace

TEST(ChromiumFrameWindow, AFrameDeliveredWhileHiddenIsDroppedUndecoded)
{
    webview2test::HostWindow host;
    auto frames = std::make_shared<FrameWindow>();
    ASSERT_TRUE(frames->open(host.get()));
    const HWND content = contentWindowOf(host.get());
    ASSERT_TRUE(content);
    frames->place(FRAME_BOUNDS);
    frames->setBackground(RGB(0, 255, 0));
    frames->deliver(RED_FRAME);
    EXPECT_PRED3(closeTo, shownColour(*frames, content, {GREEN, RED}), GREEN, 40);
    frames->deliver(BLUE_FRAME);
    EXPECT_TRUE(pumpUntil([&] { return closeTo(pixelAt(content, 8, 8), BLUE); }));
    // Hidden again, it keeps the last frame it took and drops the ones delivered meanwhile.
    frames->show(false);
    ASSERT_TRUE(pumpUntil([&] { return !IsWindowVisible(content) && closeTo(pixelAt(host.get(), 8, 8), WHITE); }));
    frames->deliver(RED_FRAME);
    EXPECT_PRED3(closeTo, shownColour(*frames, content, {BLUE, RED}), BLUE, 40);
    frames->close();
}
