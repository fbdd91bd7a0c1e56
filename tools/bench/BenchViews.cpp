/*
 * Helpers shared by the benchmark programs. They load the runtime from a given provider file and
 * create its environment and controllers through the loader's asynchronous calls. Each create call
 * installs a completion handler that stores the result and sets a flag, then pumps messages until
 * the flag is set or a 20-second limit passes. Failure at any step returns a null pointer.
 */
#include "tools/bench/BenchViews.h"

#include "webview2/include/WebView2Callback.h"
#include "webview2/loader/WebView2Loader.h"

#include <cstdio>

namespace benchviews {

namespace {

constexpr DWORD STEP_LIMIT_MS = 20000;

} // namespace

void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool pumpUntil(const std::function<bool()>& done)
{
    // Sleeps 1 ms between checks of done; unsigned DWORD subtraction keeps the elapsed time right
    // across a wrap of the tick count.
    for (DWORD start = GetTickCount(); !done(); Sleep(1)) {
        if (GetTickCount() - start > STEP_LIMIT_MS)
            return false;
        pump();
    }
    return true;
}

void pumpFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    for (DWORD passed = 0; passed < ms; passed = GetTickCount() - start) {
        // Blocks until input arrives or the remaining time ends, e.g. ms 100 with 30 passed waits
        // at most 70 before pumping again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - passed, QS_ALLINPUT);
        pump();
    }
}

std::wstring wide(const char* text)
{
    std::wstring out;
    // Each byte becomes one UTF-16 unit, so only ASCII and Latin-1 text comes out as written.
    for (; *text; ++text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return out;
}

ComPtr<ICoreWebView2Environment> createEnvironment(const char* provider, const char* folder)
{
    // Must come before the create call so the loader uses this provider.
    setWebView2ProviderPath(provider);
    ComPtr<ICoreWebView2Environment> environment;
    bool done = false;
    auto* handler = Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [&](HRESULT, ICoreWebView2Environment* created) {
            // The HRESULT is ignored; a failed creation leaves the pointer null, which the caller
            // sees as failure.
            environment.Reset(created);
            done = true;
            return S_OK;
        });
    const HRESULT started = CreateCoreWebView2EnvironmentWithOptions(nullptr, wide(folder).c_str(), nullptr, handler);
    handler->Release();
    if (FAILED(started) || !pumpUntil([&] { return done; }))
        return {};
    return environment;
}

ComPtr<ICoreWebView2Controller> createController(ICoreWebView2Environment* environment, HWND host)
{
    ComPtr<ICoreWebView2Controller> controller;
    bool done = false;
    auto* handler = Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [&](HRESULT, ICoreWebView2Controller* created) {
            controller.Reset(created);
            done = true;
            return S_OK;
        });
    // A failed start returns at once without pumping, since the handler will not be called.
    const HRESULT started = environment->CreateCoreWebView2Controller(host, handler);
    handler->Release();
    if (FAILED(started) || !pumpUntil([&] { return done; }))
        return {};
    return controller;
}

int fail(const char* program, const char* step)
{
    // The exit code 1 for a failed step differs from the 2 the programs return for bad usage.
    std::fprintf(stderr, "%s: %s failed\n", program, step);
    return 1;
}

} // namespace benchviews
