// bench_frames: frames painted per second by the Chromium-backed WebView2 runtime on an
// animated page (one whose colour changes every frame): one view of the given size in a
// window of this program, its middle pixel read every millisecond, each change counted.
// Run under Wine by tools/bench.sh; not part of the screensaver.
//
//   bench_frames <width> <height> <seconds> <address> <provider> <user-data folder>
// prints "fps=N" on one line (QV_BROWSER names the browser).
#include "tools/bench/BenchViews.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The page gets this long to load and start animating before the count begins.
constexpr DWORD WARM_UP_MS = 1500;
constexpr const char* NAME = "bench_frames";

COLORREF middleOf(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, client.right / 2, client.bottom / 2);
    ReleaseDC(window, dc);
    return colour;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: bench_frames <width> <height> <seconds> <address> <provider> <folder>\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const DWORD countMs = static_cast<DWORD>(std::atof(argv[3]) * 1000);
    HWND host = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                                height, nullptr, nullptr, nullptr, nullptr);
    ComPtr<ICoreWebView2Environment> environment = benchviews::createEnvironment(argv[5], argv[6]);
    if (!environment)
        return benchviews::fail(NAME, "environment");
    ComPtr<ICoreWebView2Controller> controller = benchviews::createController(environment.Get(), host);
    if (!controller)
        return benchviews::fail(NAME, "controller");
    ComPtr<ICoreWebView2> webView;
    controller->get_CoreWebView2(webView.ReleaseAndGetAddressOf());
    controller->put_Bounds({0, 0, width, height});
    controller->put_IsVisible(TRUE);
    webView->Navigate(benchviews::wide(argv[4]).c_str());
    HWND content = nullptr;
    if (!benchviews::pumpUntil(
            [&] { return (content = FindWindowExA(host, nullptr, "QuorvelChromiumContent", nullptr)); }))
        return benchviews::fail(NAME, "content window");
    for (DWORD start = GetTickCount(); GetTickCount() - start < WARM_UP_MS; Sleep(1))
        benchviews::pump();

    int changes = 0;
    COLORREF last = middleOf(content);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < countMs) {
        benchviews::pump();
        const COLORREF now = middleOf(content);
        changes += now != last;
        last = now;
        Sleep(1);
    }
    std::printf("fps=%.1f\n", changes * 1000.0 / countMs);
    std::fflush(stdout);
    controller->Close();
    controller.Reset();
    webView.Reset();
    environment.Reset();
    DestroyWindow(host);
    return 0;
}
