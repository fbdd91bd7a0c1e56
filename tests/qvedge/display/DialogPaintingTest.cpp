/*
 * Checks paintDialog, errorText and dialogBackgroundBrush by painting and reading back real
 * pixels. A Canvas popup over a 1920x1080 area stores a DialogPaintState and calls paintDialog on
 * WM_PAINT; paint invalidates, forces the update and captures, so each test builds a state, paints
 * and inspects the capture. Pixels the painting leaves alone keep the navy background, which tells
 * unpainted from painted black. The no-connection picture is decoded separately from its resource
 * and compared pixel by pixel. Other tests count GDI objects across repaints of the real dialog,
 * check the font is restored and the brush shared.
 */
#include "qvedge/display/DialogPainting.h"

#include "framework/CImage.h"
#include "framework/CWnd.h"
#include "framework/GdiObjects.h"
#include "qvedge/display/QuorvelDlg.h"
#include "qvedge/res/display_resource.h"
#include "tests/GdiObjectCount.h"
#include "tests/qvedge/support/LogCapture.h"
#include "tests/qvedge/support/RectTesting.h"
#include "tests/qvedge/support/ShowDialog.h"
#include "tests/qvedge/support/WindowCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Colours as 0xRRGGBB, the form WindowCapture::at yields; CANVAS is the same navy as
// CANVAS_COLOUR, but a COLORREF stores 0x00BBGGRR, hence two constants.
constexpr std::uint32_t BLACK = 0x000000;
// The test window's own background: whatever the painting leaves alone stays this colour.
constexpr COLORREF CANVAS_COLOUR = RGB(0, 0, 128);
constexpr std::uint32_t CANVAS = 0x000080;
// Size of the IDB_NO_INTERNET picture; centring on fullHd puts its corner at ((1920-320)/2,
// (1080-200)/2) = (800, 440).
constexpr int PICTURE_WIDTH = 320;
constexpr int PICTURE_HEIGHT = 200;

const RECT fullHd = {0, 0, 1920, 1080};

// The caller owns the returned font; every use here wraps it in OwnedFont.
HFONT arialFont(int height)
{
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
}

// Accepts equal channels from 1 to 160 (0xA0), the text colour and the darker anti-aliased edges
// against black: 0x505050 passes, 0x000000 and 0xA1A1A1 do not.
bool isGreyText(std::uint32_t pixel)
{
    const std::uint32_t r = pixel >> 16, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r == g && g == b && r > 0 && r <= 160;
}

// A full-screen test window that paints itself with paintDialog on WM_PAINT, like the dialog.
class Canvas : public CWnd {
public:
    // The brush is created in the initializer list, before CreateEx, because the registered class
    // erases the background with it.
    Canvas() : background(CreateSolidBrush(CANVAS_COLOUR))
    {
        CreateEx(0, AfxRegisterWndClass(0, nullptr, background.Get()), "canvas", WS_POPUP | WS_VISIBLE, fullHd,
                 nullptr, 0);
    }

    // The state is copied before invalidating so WM_PAINT sees it; UpdateWindow sends WM_PAINT at
    // once, so the capture holds the finished painting, erased first with the navy brush because
    // of TRUE.
    WindowCapture paint(const DialogPaintState& painted)
    {
        state = painted;
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateWindow(m_hWnd);
        return WindowCapture(m_hWnd);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            // paintDialog draws inside the CPaintDC, which validates the window when it goes out
            // of scope.
            paintDialog(dc.GetSafeHdc(), state);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    OwnedBrush background;
    DialogPaintState state = {};
};

class DialogPaintingTest : public testing::Test {
protected:
    // Without the window every capture would be meaningless, so each test stops here first.
    void SetUp() override { ASSERT_NE(nullptr, canvas.m_hWnd); }

    // Footer off with an empty footer rectangle; errorFlag is set for any nonzero code.
    DialogPaintState stateFor(const RECT& html, int errorCode) const
    {
        return {html, RECT{}, errorCode != 0, errorCode, false, "", footerFont.Get(), errorFont.Get()};
    }

    // The 35-pixel error font is larger than the 21-pixel footer font, which
    // ErrorTextIsGreyAndCentredAboveTheFooterLine checks by the text heights; both are declared
    // before canvas, so they are constructed first.
    OwnedFont footerFont{arialFont(21)};
    OwnedFont errorFont{arialFont(35)};
    Canvas canvas;
};

// The picture as GDI+ decodes it, 0xRRGGBB row by row.
std::vector<std::uint32_t> noConnectionPicture()
{
    // The negative height asks for a top-down DIB so row 0 is the top row; 32-bit BI_RGB pixels
    // read as 0x00RRGGBB on little-endian, and the mask drops the top byte.
    CImage image;
    EXPECT_TRUE(image.LoadFromResource(GetModuleHandleW(nullptr), IDB_NO_INTERNET));
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), PICTURE_WIDTH, -PICTURE_HEIGHT, 1, 32, BI_RGB};
    std::vector<std::uint32_t> pixels(PICTURE_WIDTH * PICTURE_HEIGHT);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, image.GetBitmap(), 0, PICTURE_HEIGHT, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

// How many pixels of the picture's visible part, its top-left corner at (left, top),
// differ from the capture.
int pictureMismatches(const WindowCapture& shot, int left, int top, int width, int height)
{
    // width and height may be smaller than the picture for a clipped view, but the picture is
    // indexed with its full 320-pixel stride.
    const std::vector<std::uint32_t> picture = noConnectionPicture();
    int mismatches = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mismatches += shot.at(left + x, top + y) != picture[y * PICTURE_WIDTH + x];
    return mismatches;
}

TEST_F(DialogPaintingTest, WithoutErrorOnlyTheContentAreaTurnsBlack)
{
    const RECT html = {100, 50, 700, 450};
    const WindowCapture shot = canvas.paint(stateFor(html, 0));
    EXPECT_TRUE(shot.all(html, [](std::uint32_t p) { return p == BLACK; }));
    // The fill stops at the rectangle's exclusive right and bottom edges: (700, 449) and (100,
    // 450) stay navy, as does (99, 50) to its left.
    EXPECT_EQ(CANVAS, shot.at(99, 50));
    EXPECT_EQ(CANVAS, shot.at(700, 449));
    EXPECT_EQ(CANVAS, shot.at(100, 450));
}

TEST_F(DialogPaintingTest, NoConnectionPictureIsCentredOnAFullHdMonitor)
{
    const WindowCapture shot = canvas.paint(stateFor(fullHd, ERROR_NO_INTERNET));
    EXPECT_EQ(0, pictureMismatches(shot, 800, 440, PICTURE_WIDTH, PICTURE_HEIGHT));
    // The content area is not filled around it.
    EXPECT_EQ(CANVAS, shot.at(799, 440));
    // Pixels just outside the picture on each side keep the navy background: above, to the left,
    // right of its last column and below its last row.
    EXPECT_EQ(CANVAS, shot.at(800, 439));
    EXPECT_EQ(CANVAS, shot.at(1120, 639));
    EXPECT_EQ(CANVAS, shot.at(1119, 640));
}

// A content area that begins right of the window's origin, as the primary's does when a
// monitor lies to its left.
TEST_F(DialogPaintingTest, NoConnectionPictureIsCentredInAShiftedContentArea)
{
    // The area is 640 wide, so the picture starts at 1280 + (640-320)/2 = 1440 across and
    // (1080-200)/2 = 440 down.
    const RECT html = {1280, 0, 1920, 1080};
    const WindowCapture shot = canvas.paint(stateFor(html, ERROR_NO_INTERNET));
    EXPECT_EQ(0, pictureMismatches(shot, 1280 + 160, 440, PICTURE_WIDTH, PICTURE_HEIGHT));
    EXPECT_EQ(CANVAS, shot.at(1439, 500));
}

TEST_F(DialogPaintingTest, NoConnectionPictureIsCutOffAtASmallContentArea)
{
    // The area is 200x150, smaller than the picture, which keeps its top-left at the area's corner
    // and is cut at the area's edges; the strips up to 420 and 300, the picture's full extent,
    // stay navy.
    const RECT html = {100, 100, 300, 250};
    const WindowCapture shot = canvas.paint(stateFor(html, ERROR_NO_INTERNET));
    EXPECT_EQ(0, pictureMismatches(shot, 100, 100, 200, 150));
    EXPECT_TRUE(shot.all({300, 100, 420, 300}, [](std::uint32_t p) { return p == CANVAS; }));
    EXPECT_TRUE(shot.all({100, 250, 300, 300}, [](std::uint32_t p) { return p == CANVAS; }));
}

TEST_F(DialogPaintingTest, ErrorTextIsGreyAndCentredAboveTheFooterLine)
{
    DialogPaintState state = stateFor({0, 0, 1920, 1040}, 3);
    state.showFooter = true;
    state.footerRect = {0, 1040, 1920, 1080};
    state.footerTitle = "Quorvel footer";
    const WindowCapture shot = canvas.paint(state);

    auto notBlack = [](std::uint32_t p) { return p != BLACK; };
    // The whole screen is black or grey, so the content area and the footer strip are both filled
    // black under the texts.
    EXPECT_TRUE(shot.all(fullHd, [](std::uint32_t p) { return p == BLACK || isGreyText(p); }));
    const RECT text = shot.boxOf(state.htmlRect, notBlack);
    const RECT footer = shot.boxOf(state.footerRect, notBlack);
    ASSERT_GT(text.right, text.left);
    ASSERT_GT(footer.right, footer.left);
    // At least one pixel carries 0xA0A0A0 exactly.
    EXPECT_TRUE(shot.boxOf(fullHd, [](std::uint32_t p) { return p == 0xA0A0A0; }).right > 0)
        << "fully covered pixels carry the text colour";

    // Horizontal margins must match within 2 pixels, vertical within 10 for the text in its
    // 1040-pixel area and within 8 for the footer in its 40-pixel strip.
    EXPECT_LE(std::abs(text.left - (1920 - text.right)), 2) << text;
    EXPECT_LE(std::abs(text.top - (1040 - text.bottom)), 10) << text;
    EXPECT_LE(std::abs(footer.left - (1920 - footer.right)), 2) << footer;
    EXPECT_LE(std::abs((footer.top - 1040) - (1080 - footer.bottom)), 8) << footer;
    // The error font is the larger one, and its text the longer.
    EXPECT_GT(text.bottom - text.top, footer.bottom - footer.top);
    EXPECT_GT(text.right - text.left, footer.right - footer.left);
}

TEST_F(DialogPaintingTest, FooterIsPaintedAboveThePicture)
{
    DialogPaintState state = stateFor({0, 0, 1920, 1040}, ERROR_NO_INTERNET);
    state.showFooter = true;
    state.footerRect = {0, 1040, 1920, 1080};
    state.footerTitle = "Quorvel";
    const WindowCapture shot = canvas.paint(state);
    // With the content area 1040 high, the picture's top is (1040-200)/2 = 420 instead of 440.
    EXPECT_EQ(0, pictureMismatches(shot, 800, 420, PICTURE_WIDTH, PICTURE_HEIGHT));
    EXPECT_TRUE(shot.all(state.footerRect, [](std::uint32_t p) { return p == BLACK || isGreyText(p); }));
    EXPECT_GT(shot.boxOf(state.footerRect, isGreyText).right, 0);
}

struct SilentCase {
    const char* name;
    int errorCode;
};

class SilentErrorTest : public DialogPaintingTest, public testing::WithParamInterface<SilentCase> {};

// Codes without a text leave a black content area.
TEST_P(SilentErrorTest, ContentAreaIsBlackWithoutText)
{
    // Codes 7, 0 and -1 have no text, so the content area is only filled black even with errorFlag
    // set.
    DialogPaintState state = stateFor({0, 0, 1920, 1040}, GetParam().errorCode);
    state.errorFlag = TRUE;
    const WindowCapture shot = canvas.paint(state);
    EXPECT_TRUE(shot.all(state.htmlRect, [](std::uint32_t p) { return p == BLACK; }));
    EXPECT_TRUE(shot.all({0, 1040, 1920, 1080}, [](std::uint32_t p) { return p == CANVAS; }))
        << "no footer configured";
}

INSTANTIATE_TEST_SUITE_P(Codes, SilentErrorTest,
                         testing::Values(SilentCase{"AboveSix", 7}, SilentCase{"Zero", 0},
                                         SilentCase{"Negative", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogPaintingContextTest, LeavesTheContextsFontAsItWas)
{
    // A memory context with a 400x300 bitmap selected, so paintDialog can run without a window.
    OwnedMemoryDc dc(CreateCompatibleDC(nullptr));
    OwnedBitmap bitmap(CreateBitmap(400, 300, 1, 32, nullptr));
    ObjectSelection canvas(dc.Get(), bitmap.Get());
    OwnedFont footerFont(arialFont(21));
    OwnedFont errorFont(arialFont(35));
    const HGDIOBJ before = GetCurrentObject(dc.Get(), OBJ_FONT);
    // One code for each branch: plain content, error text, picture.
    for (int code : {0, 3, ERROR_NO_INTERNET}) {
        paintDialog(dc.Get(), {{0, 0, 400, 260}, {0, 260, 400, 300}, code != 0, code, true, "footer",
                               footerFont.Get(), errorFont.Get()});
        EXPECT_EQ(before, GetCurrentObject(dc.Get(), OBJ_FONT)) << "code " << code;
    }
}

struct RepaintCase {
    const char* name;
    int errorCode;
    bool footer;
};

class RepaintTest : public testing::TestWithParam<RepaintCase> {};

// A show paints for hours: repainting the dialog, background included, in each state it
// paints, holds no more GDI objects than before. A leak of one object per repaint would
// add as many objects as there are repaints.
TEST_P(RepaintTest, HoldsNoMoreGdiObjects)
{
    constexpr int REPAINTS = 200;
    // theApp.config is global, so the footer setting is put back to 0 when the test ends.
    theApp.config.showFooter = GetParam().footer;
    theApp.config.footerTitle = "Quorvel footer";
    // A start-up error keeps the dialog free of views: only its own painting runs.
    auto dialog = createShowDialog(ShowOptions{TRUE, false, MONITOR_MAIN_ONLY, ERROR_BROWSER_INIT});
    dialog->errorFlag = GetParam().errorCode != 0;
    dialog->errorCode = GetParam().errorCode;
    ShowWindow(dialog->m_hWnd, SW_SHOWNA);
    const auto repaint = [&] { RedrawWindow(dialog->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); };
    // What the first painting makes once and keeps.
    repaint();
    // Counted after the first paint so objects it creates and keeps do not count as a leak.
    const int before = gdiObjectsOf(GetCurrentProcess());
    ASSERT_GT(before, 0);
    // Captured only after the first paint, so only the loop's 200 repaints are counted below.
    const LogCapture log;
    for (int i = 0; i < REPAINTS; ++i)
        repaint();
    // A leak of one object per repaint would add 200; the limit is 50.
    EXPECT_LT(gdiObjectsOf(GetCurrentProcess()) - before, REPAINTS / 4);
    const std::vector<std::string> records = log.records();
    // rfind from position 0 is a prefix test: each OnPaint writes one record starting with this
    // text.
    EXPECT_EQ(REPAINTS, std::count_if(records.begin(), records.end(), [](const std::string& record) {
                  return record.rfind("DialogPainting.cpp\tOnPaint\tonPaint - ", 0) == 0;
              })) << "every repaint painted";
    theApp.config.showFooter = 0;
}

INSTANTIATE_TEST_SUITE_P(States, RepaintTest,
                         testing::Values(RepaintCase{"Content", 0, false}, RepaintCase{"ErrorTextAndFooter", 3, true},
                                         RepaintCase{"NoConnectionPicture", ERROR_NO_INTERNET, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogPaintingTextTest, ErrorTextsComeFromTheStringTable)
{
    // Codes 1 to 5 have texts; any other code, 6 included, gives an empty string.
    EXPECT_EQ(CString("Error: Could not obtain configuration file path from registry."), errorText(1));
    EXPECT_EQ(CString("Error: Could not read configuration file."), errorText(2));
    EXPECT_EQ(CString("Error: Empty web page list provided."), errorText(3));
    EXPECT_EQ(CString("Error: Could not show any web page, please check your network settings."), errorText(4));
    EXPECT_EQ(CString("Error: Cannot initialize Web browser control!"), errorText(5));
    for (int code : {-1, 0, 6, 7, 140})
        EXPECT_TRUE(errorText(code).IsEmpty()) << code;
}

// The dialog asks for its background on every control-colour request.
TEST(DialogBackgroundBrushTest, IsOneSolidBlackBrushForEveryRequest)
{
    const HBRUSH first = dialogBackgroundBrush();
    // The same handle on each of 10000 calls, so the brush is made once, not once per request.
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(first, dialogBackgroundBrush());
    LOGBRUSH brush = {};
    // GetObjectA returns the size of a LOGBRUSH for a brush handle.
    ASSERT_EQ(static_cast<int>(sizeof brush), GetObjectA(first, sizeof brush, &brush));
    EXPECT_EQ(static_cast<UINT>(BS_SOLID), brush.lbStyle);
    EXPECT_EQ(RGB(0, 0, 0), brush.lbColor);
}

} // namespace
