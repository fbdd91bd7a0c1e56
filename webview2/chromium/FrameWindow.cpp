/*
 * Shows a page's screencast in a content window. deliver keeps only the newest Base64 frame and
 * posts at most one WM_FRAME_READY. On the window's thread, showNextFrame takes that frame,
 * decodes it with GDI+ into the kept picture and repaints. paint draws the picture, stretched
 * while its size differs from the window, or fills the background colour until one exists. The
 * mutex guards everything shared with callers on other threads; the picture lives on the window's
 * thread only and is freed when the window is destroyed.
 */
#include "webview2/chromium/FrameWindow.h"

#include "webview2/chromium/Base64.h"

#include <objidl.h>
#include <shlwapi.h>

#include <gdiplus.h>

namespace {

constexpr UINT WM_FRAME_READY = WM_APP + 2;

bool startGdiplus()
{
    // The result is cached: if startup fails once, every later decode returns null.
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

// The picture of a JPEG (or any format GDI+ reads); null when it cannot be read.
HBITMAP decodePicture(const std::string& base64)
{
    const auto bytes = base64Decode(base64);
    if (!bytes || bytes->empty() || !startGdiplus())
        return nullptr;
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes->data()), static_cast<UINT>(bytes->size()));
    if (!stream)
        return nullptr;
    Gdiplus::GpBitmap* bitmap = nullptr;
    HBITMAP picture = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromStream(stream, &bitmap) == Gdiplus::Ok) {
        Gdiplus::DllExports::GdipCreateHBITMAPFromBitmap(bitmap, &picture, 0xFF000000);
        Gdiplus::DllExports::GdipDisposeImage(bitmap);
    }
    stream->Release();
    return picture;
}

} // namespace

FrameWindow::~FrameWindow()
{
    close();
}

bool FrameWindow::open(HWND host)
{
    if (!ThreadWindow::open(host))
        return false;
    std::lock_guard<std::mutex> lock(mutex);
    // Set only once the window exists, so frames delivered earlier are dropped rather than posted
    // nowhere.
    posting = window;
    return true;
}

void FrameWindow::received(HWND target, UINT message)
{
    if (message == WM_FRAME_READY)
        showNextFrame(target);
}

void FrameWindow::destroyed()
{
    if (picture)
        DeleteObject(picture);
    picture = nullptr;
}

void FrameWindow::showNextFrame(HWND target)
{
    std::string frame;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // framePosted is cleared together with the swap, so a frame delivered during the decode
        // posts a fresh message.
        frame.swap(next);
        framePosted = false;
    }
    // A frame that cannot be decoded, an empty one included, leaves the previous picture on
    // screen.
    if (HBITMAP decoded = decodePicture(frame)) {
        if (picture)
            DeleteObject(picture);
        picture = decoded;
        RedrawWindow(target, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void FrameWindow::paint(HWND target)
{
    PAINTSTRUCT paintStruct;
    HDC dc = BeginPaint(target, &paintStruct);
    RECT client;
    GetClientRect(target, &client);
    BITMAP size = {};
    if (picture && GetObjectW(picture, sizeof size, &size)) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, picture);
        // An 800 by 600 picture in an 800 by 600 window is copied; after a resize to 1024 by 768
        // it is stretched until a frame of the new size arrives.
        if (size.bmWidth == client.right && size.bmHeight == client.bottom) {
            BitBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
        } else {
            // While the page catches up with a new size.
            SetStretchBltMode(dc, HALFTONE);
            StretchBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        }
        SelectObject(source, old);
        DeleteDC(source);
    } else {
        COLORREF colour;
        {
            // setBackground may write the colour from any thread.
            std::lock_guard<std::mutex> lock(mutex);
            colour = background;
        }
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    EndPaint(target, &paintStruct);
}

void FrameWindow::deliver(std::string base64)
{
    HWND target = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Closed or hidden: the frame is dropped without decoding.
        if (!posting || !shown)
            return;
        next = std::move(base64);
        // One message stands for any number of frames: three delivered before the window's thread
        // runs post once, and only the third is decoded.
        if (!framePosted)
            target = posting;
        framePosted = true;
    }
    if (target)
        PostMessageW(target, WM_FRAME_READY, 0, 0);
}

void FrameWindow::setBackground(COLORREF colour)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        background = colour;
    }
    // Repaints without erasing; the colour shows only while no picture has been decoded.
    if (window)
        InvalidateRect(window, nullptr, FALSE);
}

void FrameWindow::place(const RECT& bounds)
{
    if (window)
        SetWindowPos(window, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

void FrameWindow::show(bool visible)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        shown = visible;
        // A message already posted then finds an empty frame and keeps the old picture, so no
        // frame from before hiding appears.
        if (!visible)
            next = std::string();
    }
    if (window)
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS |
                         (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void FrameWindow::close()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Cleared before the window goes, so deliver stops posting to it.
        posting = nullptr;
    }
    ThreadWindow::close();
    // Emptied after ThreadWindow::close, which waits for the window's thread, so no showNextFrame
    // can still be reading it.
    next = std::string();
}
