#pragma once
// The pixels a window or an area of the screen shows, read as the notes on Wine advise:
// GetDC, then BitBlt into a 32-bpp top-down DIB section. A window of another process shows
// nothing through its own DC under Wine: its client area is read off the screen instead
// (whatever covers it included).
#include "framework/Win.h"

#include <cstdint>
#include <vector>

class WindowCapture {
public:
    explicit WindowCapture(HWND window) : WindowCapture(window, clientRect(window)) {}

    // The area of the window's client coordinates.
    WindowCapture(HWND window, const RECT& area)
    {
        HDC windowDc = GetDC(window);
        capture(windowDc, area);
        ReleaseDC(window, windowDc);
    }

    // What the screen shows in the area, in virtual-screen coordinates.
    static WindowCapture ofScreen(const RECT& area) { return WindowCapture(area); }

    // What the screen shows where the window's client area lies.
    static WindowCapture onScreen(HWND window)
    {
        RECT area = clientRect(window);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
        return WindowCapture(area);
    }

    // 0xRRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // The smallest rectangle around the pixels of area that satisfy is; all zero when none does.
    template <class Predicate>
    RECT boxOf(const RECT& area, Predicate is) const
    {
        RECT box = {};
        bool found = false;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (is(at(x, y))) {
                    if (!found)
                        box = {x, y, x + 1, y + 1};
                    box.left = x < box.left ? x : box.left;
                    box.right = x + 1 > box.right ? x + 1 : box.right;
                    box.bottom = y + 1;
                    found = true;
                }
        return box;
    }

    template <class Predicate>
    bool all(const RECT& area, Predicate is) const
    {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (!is(at(x, y)))
                    return false;
        return true;
    }

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

private:
    static RECT clientRect(HWND window)
    {
        RECT client = {};
        GetClientRect(window, &client);
        return client;
    }

    explicit WindowCapture(const RECT& screenArea)
    {
        HDC screen = GetDC(nullptr);
        capture(screen, screenArea);
        ReleaseDC(nullptr, screen);
    }

    void capture(HDC source, const RECT& area)
    {
        width = area.right - area.left;
        height = area.bottom - area.top;
        pixels.resize(static_cast<size_t>(width) * height);
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = CreateCompatibleDC(source);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, source, area.left, area.top, SRCCOPY);
        GdiFlush();
        const auto* captured = static_cast<const std::uint32_t*>(bits);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = captured[i] & 0xFFFFFF;
        SelectObject(memory, previous);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }
};
