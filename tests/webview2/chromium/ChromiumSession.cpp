/*
 * Sets up and inspects the Chromium test environment. ChromiumSession sets QV_BROWSER and the
 * sound variable and points the loader at a per-process copy of the provider; its destructor
 * undoes all three. The helpers find the user-data folder, read server ports from files, pump
 * messages around script calls, and read pixels. The browser's DevTools endpoint is read from the
 * active-port file in the user-data folder, then used to end the browser or to probe whether it
 * still answers.
 */
#include "tests/webview2/chromium/ChromiumSession.h"

#include "tests/webview2/ViewSupport.h"
#include "webview2/chromium/DevToolsActivePort.h"
#include "webview2/chromium/DevToolsSocket.h"
#include "webview2/chromium/FrameWindow.h"
#include "webview2/include/WebView2Callback.h"
#include "webview2/loader/WebView2Loader.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <cstdlib>
#include <fstream>

namespace chromiumtest {

namespace {

// Replaces each '/' with '\', e.g. "a/b/c" becomes "a\b\c".
std::string windowsPath(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string workspaceProvider()
{
    // The static copy is made once, on the first call; every later call in the process returns the
    // same path.
    static const std::string path =
        viewsupport::copyProvider(providerFile(), viewsupport::processFolder("qv-chromium-"));
    return path;
}

int portIn(const char* file)
{
    std::ifstream in(file);
    int port = 0;
    // Reads the first integer in a file relative to the working directory. A missing file or one
    // that holds no number gives 0.
    return in >> port ? port : 0;
}

std::wstring wideOf(const std::string& text)
{
    // Each byte is widened on its own, so only ASCII text converts correctly.
    return std::wstring(text.begin(), text.end());
}

std::optional<DevToolsEndpoint> endpoint(const std::wstring& userData)
{
    std::string folder;
    // Each wide character is truncated to a char, which keeps ASCII paths intact.
    for (wchar_t c : userData)
        folder += static_cast<char>(c);
    // The whole active-port file is read as raw bytes, and parseDevToolsActivePort decides the
    // result.
    std::ifstream in(folder + "\\" + DEVTOOLS_ACTIVE_PORT_FILE, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseDevToolsActivePort(text);
}

} // namespace

ChromiumSession::ChromiumSession(const char* browser)
{
    // Defaults to BROWSER_PATH; the last start test passes another program.
    SetEnvironmentVariableA("QV_BROWSER", browser);
    // A Unix path: Wine hands the variable on to the browser as it is.
    SetEnvironmentVariableA(ALSA_CONFIG_VARIABLE, QV_ALSA_NULL_CONFIG);
    setWebView2ProviderPath(workspaceProvider());
}

ChromiumSession::~ChromiumSession()
{
    // The destructor undoes the constructor's settings in reverse order. A null value makes
    // SetEnvironmentVariableA delete the variable.
    setWebView2ProviderPath("");
    SetEnvironmentVariableA(ALSA_CONFIG_VARIABLE, nullptr);
    SetEnvironmentVariableA("QV_BROWSER", nullptr);
}

std::wstring profileFolder(const std::string& name)
{
    const std::string profiles = windowsPath(QV_CHROMIUM_PROFILES);
    // Only the profiles folder is created here, not the named folder inside it. An existing folder
    // makes CreateDirectoryA fail, and that result is not checked.
    CreateDirectoryA(profiles.c_str(), nullptr);
    return wideOf(profiles + "\\" + name);
}

std::wstring userDataFolder()
{
    // Computed once per process. For example, process 4242 gets "<profiles>\test-4242".
    static const std::wstring folder = profileFolder("test-" + std::to_string(GetCurrentProcessId()));
    return folder;
}

std::wstring pageAddress(const std::string& path)
{
    const int port = portIn("page-server/port");
    return port ? wideOf("http://127.0.0.1:" + std::to_string(port) + path) : std::wstring();
}

int feedServerPort()
{
    return portIn("feed-server/port");
}

unsigned short closedPort()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    // The address has port 0, so the system picks a free loopback port; getsockname reads it back.
    // Closing the socket leaves nothing listening on that port.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    closesocket(probe);
    return ntohs(address.sin_port);
}

bool pumpUntil(const std::function<bool()>& done, unsigned ms)
{
    return viewsupport::pumpUntil(done, ms);
}

ComPtr<ICoreWebView2Environment> createEnvironment(HRESULT* result)
{
    return viewsupport::createEnvironment(userDataFolder(), PUMP_LIMIT_MS, result);
}

void createView(HWND host, const RECT& bounds, View& view, const std::wstring& arguments)
{
    // On a failed assertion, ASSERT_NO_FATAL_FAILURE returns from createView at once, leaving
    // `view` partly filled.
    ASSERT_NO_FATAL_FAILURE(viewsupport::createController(host, userDataFolder(), PUMP_LIMIT_MS, view.environment,
                                                          view.controller, arguments));
    ComPtr<ICoreWebView2> core;
    ASSERT_EQ(S_OK, view.controller->get_CoreWebView2(core.ReleaseAndGetAddressOf()));
    ASSERT_EQ(S_OK, core->QueryInterface(__uuidof(ICoreWebView2_8),
                                         reinterpret_cast<void**>(view.webView.ReleaseAndGetAddressOf())));
    // The results of put_Bounds and put_IsVisible are not checked here.
    view.controller->put_Bounds(bounds);
    view.controller->put_IsVisible(TRUE);
}

ScriptResult runScript(ICoreWebView2* webView, const std::wstring& script)
{
    ScriptResult outcome;
    bool completed = false;
    auto* handler = Callback<ICoreWebView2ExecuteScriptCompletedHandler>([&](HRESULT code, LPCWSTR json) {
        completed = true;
        // If the pump runs out before the completion comes, result keeps its E_PENDING default and
        // json stays empty.
        outcome.result = code;
        // Each wide character is truncated to a char to build the JSON text.
        for (; json && *json; ++json)
            outcome.json += static_cast<char>(*json);
        return S_OK;
    });
    const HRESULT call = webView->ExecuteScript(script.c_str(), handler);
    handler->Release();
    // A call that fails at once is recorded without pumping, since no completion will follow.
    if (FAILED(call))
        outcome.result = call;
    else
        pumpUntil([&] { return completed; });
    return outcome;
}

std::string scriptUntil(ICoreWebView2* webView, const std::wstring& script, const std::string& expected)
{
    std::string last;
    pumpUntil([&] {
        // Every check runs a full script round trip, with its own nested pump. The last text is
        // returned even on timeout, so a failure message shows it.
        last = runScript(webView, script).json;
        return last == expected;
    });
    return last;
}

HWND contentWindowOf(HWND host)
{
    // Returns the first child of the provider's frame class, or null when there is none, as after
    // Close.
    return FindWindowExW(host, nullptr, FRAME_WINDOW_CLASS, nullptr);
}

unsigned pixelAt(HWND window, int x, int y)
{
    const COLORREF colour = viewsupport::pixelOf(window, x, y);
    // COLORREF stores red in its low byte, so the channels are reordered: R 255, G 0, B 0 gives
    // 0xff0000.
    return static_cast<unsigned>(GetRValue(colour)) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
}

bool closeTo(unsigned colour, unsigned expected, int tolerance)
{
    // Shifts 0, 8 and 16 compare blue, green and red. For example, 0xf0100a against 0xff0000
    // differs by 10, 16 and 15, all within 40.
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(static_cast<int>(colour >> shift & 255) - static_cast<int>(expected >> shift & 255)) > tolerance)
            return false;
    return true;
}

std::string providerFile()
{
    return windowsPath(QV_CHROMIUM_PROVIDER_DLL);
}

std::string markedBrowser()
{
    return windowsPath(QV_MARKED_BROWSER);
}

bool endBrowser(const std::wstring& folder)
{
    const auto found = endpoint(folder);
    // This is false when no endpoint can be read. It is true once Browser.close is sent, without
    // waiting for the browser to exit.
    return found && endBrowserAt(*found);
}

bool endBrowserAt(const DevToolsEndpoint& at)
{
    DevToolsSocket socket;
    return socket.open(at.port, at.path) && socket.send(R"({"id":1,"method":"Browser.close"})");
}

bool browserAnswers(const std::wstring& folder)
{
    const auto found = endpoint(folder);
    return found && answers(*found);
}

bool answers(const DevToolsEndpoint& at)
{
    DevToolsSocket socket;
    // Answering means only that a DevTools socket opens at the endpoint's port and path.
    return socket.open(at.port, at.path);
}

} // namespace chromiumtest
