// bench_hidden: a two-view show after its fallback to Internet Explorer, as the Chromium-backed
// runtime sees it. The program's WebView2 views stay alive, hidden, under the Internet Explorer
// views until the show ends: two controllers of the given size side by side, navigated to the
// address, muted, never shown. Prints "ready" once both pages have loaded (the caller measures
// the processor time from then on), then pumps messages for the given seconds as the show's
// loop would, and ends. Run under Wine by tools/bench.sh; not part of the screensaver.
//
//   bench_hidden <width> <height> <seconds> <address> <provider> <user-data folder>
// (QV_BROWSER names the browser).
#include "tools/bench/BenchViews.h"
#include "webview2/include/WebView2Callback.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int VIEWS = 2;
constexpr const char* NAME = "bench_hidden";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: bench_hidden <width> <height> <seconds> <address> <provider> <folder>\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const DWORD runMs = static_cast<DWORD>(std::atof(argv[3]) * 1000);
    // The show's dialog covers every monitor; its views are hidden.
    HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_CLIPCHILDREN, 0, 0, width * VIEWS, height, nullptr,
                                nullptr, nullptr, nullptr);
    ComPtr<ICoreWebView2Environment> environment = benchviews::createEnvironment(argv[5], argv[6]);
    if (!environment)
        return benchviews::fail(NAME, "environment");
    ComPtr<ICoreWebView2Controller> controllers[VIEWS];
    ComPtr<ICoreWebView2_8> webViews[VIEWS];
    int completed = 0;
    for (int i = 0; i < VIEWS; ++i) {
        controllers[i] = benchviews::createController(environment.Get(), host);
        if (!controllers[i])
            return benchviews::fail(NAME, "controller");
        ComPtr<ICoreWebView2> core;
        controllers[i]->get_CoreWebView2(core.ReleaseAndGetAddressOf());
        if (!core || FAILED(core->QueryInterface(__uuidof(ICoreWebView2_8),
                                                 reinterpret_cast<void**>(webViews[i].ReleaseAndGetAddressOf()))))
            return benchviews::fail(NAME, "webview");
        EventRegistrationToken token = {};
        auto* handler = Callback<ICoreWebView2NavigationCompletedEventHandler>(
            [&](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*) {
                ++completed;
                return S_OK;
            });
        webViews[i]->add_NavigationCompleted(handler, &token);
        handler->Release();
        controllers[i]->put_Bounds({width * i, 0, width * (i + 1), height});
        controllers[i]->put_IsVisible(FALSE);
        webViews[i]->Navigate(benchviews::wide(argv[4]).c_str());
    }
    if (!benchviews::pumpUntil([&] { return completed >= VIEWS; }))
        return benchviews::fail(NAME, "navigation");
    // The fallback mutes every WebView2 view.
    for (auto& webView : webViews)
        webView->put_IsMuted(TRUE);
    std::printf("ready\n");
    std::fflush(stdout);
    benchviews::pumpFor(runMs);
    for (auto& controller : controllers)
        controller->Close();
    DestroyWindow(host);
    return 0;
}
