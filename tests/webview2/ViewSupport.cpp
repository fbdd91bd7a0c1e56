/*
 * Shared helpers for the view tests. They make a temp folder for this process and copy the
 * provider into it under the name the loader looks for. They pump messages under a time limit, and
 * read one pixel through a 1x1 memory bitmap. The environment and controller come to the lambdas'
 * by-reference locals through completion handlers, and the pumping is what lets those handlers run
 * before the function returns.
 */
#include "tests/webview2/ViewSupport.h"

#include "webview2/include/WebView2Callback.h"
#include "webview2/loader/CoreWebView2EnvironmentOptions.h"
#include "webview2/loader/WebView2Loader.h"

#include <gtest/gtest.h>

namespace viewsupport {

std::string processFolder(const std::string& prefix)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // With temp "C:\Temp\", prefix "qv" and process 1234, this gives "C:\Temp\qv1234\".
    const std::string path = std::string(temp) + prefix + std::to_string(GetCurrentProcessId()) + "\\";
    // A failure here, such as the folder already existing, is ignored, so repeat calls return the
    // same path.
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

std::string copyProvider(const std::string& provider, const std::string& folder)
{
    const std::string copy = folder + WEBVIEW2_PROVIDER_FILE;
    // FALSE lets the copy overwrite an earlier one; a failed copy still returns the path.
    CopyFileA(provider.c_str(), copy.c_str(), FALSE);
    return copy;
}

bool pumpUntil(const std::function<bool()>& done, unsigned ms)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction keeps the elapsed time right across GetTickCount wraparound.
        if (GetTickCount() - start > ms)
            return false;
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else {
            // With nothing queued, waits up to 20 ms or until input arrives, so done() is
            // rechecked without spinning.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
    return true;
}

ComPtr<ICoreWebView2Environment> createEnvironment(const std::wstring& userData, unsigned ms, HRESULT* result,
                                                   const std::wstring& arguments)
{
    ComPtr<ICoreWebView2Environment> environment;
    bool completed = false;
    HRESULT outcome = E_PENDING;
    CoreWebView2EnvironmentOptions* options = CoreWebView2EnvironmentOptions::Create();
    options->put_AdditionalBrowserArguments(arguments.c_str());
    auto* handler = Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [&](HRESULT status, ICoreWebView2Environment* created) {
            completed = true;
            outcome = status;
            environment.Reset(created);
            return S_OK;
        });
    const HRESULT call = CreateCoreWebView2EnvironmentWithOptions(nullptr, userData.c_str(), options, handler);
    handler->Release();
    options->Release();
    // A failed call means no completion will come, so only a successful call is waited for; a
    // timeout turns the pending outcome into E_ABORT.
    if (SUCCEEDED(call) && !pumpUntil([&] { return completed; }, ms))
        outcome = E_ABORT;
    if (result)
        *result = FAILED(call) ? call : outcome;
    return environment;
}

void createController(HWND host, const std::wstring& userData, unsigned ms,
                      ComPtr<ICoreWebView2Environment>& environment, ComPtr<ICoreWebView2Controller>& controller,
                      const std::wstring& arguments)
{
    HRESULT result = E_FAIL;
    environment = createEnvironment(userData, ms, &result, arguments);
    // Each ASSERT returns from this void function at once, leaving later outputs unset.
    ASSERT_EQ(S_OK, result);
    ASSERT_TRUE(environment);
    bool completed = false;
    auto* handler = Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [&](HRESULT status, ICoreWebView2Controller* created) {
            completed = true;
            result = status;
            controller.Reset(created);
            return S_OK;
        });
    ASSERT_EQ(S_OK, environment->CreateCoreWebView2Controller(host, handler));
    handler->Release();
    ASSERT_TRUE(pumpUntil([&] { return completed; }, ms));
    ASSERT_EQ(S_OK, result);
    ASSERT_TRUE(controller);
}

COLORREF pixelOf(HWND window, int x, int y)
{
    HDC windowDc = GetDC(window);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, 1, 1);
    HGDIOBJ old = SelectObject(memoryDc, bitmap);
    BitBlt(memoryDc, 0, 0, 1, 1, windowDc, x, y, SRCCOPY);
    const COLORREF colour = GetPixel(memoryDc, 0, 0);
    // The bitmap is deselected before deletion, since GDI won't delete an object still selected
    // into a DC.
    SelectObject(memoryDc, old);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(window, windowDc);
    return colour;
}

} // namespace viewsupport
