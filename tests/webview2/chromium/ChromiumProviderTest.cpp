/*
 * Tests the Chromium-backed WebView2 provider end to end against a real browser and a local page
 * server. Each test navigates the fixture's view and checks what came back: the recorded
 * navigation events, pixels read from the content window, script results, and which thread the
 * handlers ran on. The ChromiumProviderStart tests build their own session, host and view. They
 * cover how the browser starts and ends: a stale browser left in the folder, a missing QV_BROWSER
 * variable, and a browser that never writes its endpoint.
 */
#include "tests/webview2/chromium/ChromiumViewTest.h"
#include "tests/webview2/chromium/LocalPages.h"
#include "webview2/chromium/BrowserProcess.h"
#include "webview2/common/ProviderText.h"
#include "webview2/include/WebView2Callback.h"
#include "webview2/loader/WebView2Loader.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace chromiumtest;
using webview2test::EventLog;
using webview2test::HostWindow;

TEST_F(ChromiumProviderTest, APageOfAColourShowsAndTheNextAddressReplacesIt)
{
    const std::wstring red = pageAddress("/colour/ff0000");
    ASSERT_EQ(S_OK, view.webView->Navigate(red.c_str()));
    // Navigate only queues the load: no event is recorded before the message loop runs.
    EXPECT_TRUE(log.events.empty());
    ASSERT_TRUE(completions(1));
    const std::string address = webview2test::narrow(red.c_str());
    // Only the first navigation is in the log here, so the list is exactly its starting event, the
    // resource request for the same address, and its completion, in that order.
    EXPECT_EQ((std::vector<std::string>{"starting:0:" + address, "requested:" + address, "completed:1:0"}),
              log.events);
    // The handlers ran on the test's own thread, not on a thread of the provider.
    EXPECT_EQ(GetCurrentThreadId(), log.lastThread);
    // The pixel goes into the failure message in hex, so a mismatch shows the colour actually
    // probed.
    EXPECT_TRUE(shows(0xff0000)) << std::hex << pixelAt(contentWindowOf(host.get()), PROBE_X, PROBE_Y);
    // A still page sends no new frames: shown again, the window paints the one it kept.
    ASSERT_EQ(S_OK, view.controller->put_IsVisible(FALSE));
    // Waiting until the window is really hidden makes the next put_IsVisible(TRUE) a real show,
    // which must repaint from the frame the window kept.
    ASSERT_TRUE(pumpUntil([&] { return !IsWindowVisible(contentWindowOf(host.get())); }));
    ASSERT_EQ(S_OK, view.controller->put_IsVisible(TRUE));
    EXPECT_TRUE(shows(0xff0000)) << std::hex << pixelAt(contentWindowOf(host.get()), PROBE_X, PROBE_Y);
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/colour/0000ff").c_str()));
    ASSERT_TRUE(completions(2));
    EXPECT_TRUE(shows(0x0000ff)) << std::hex << pixelAt(contentWindowOf(host.get()), PROBE_X, PROBE_Y);
}

// This is the reverse of the first test: a navigation made while the view is hidden must not leave
// the stale red frame on screen once the view is shown.
TEST_F(ChromiumProviderTest, AViewShownAgainPaintsThePageAsItIsNow)
{
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/colour/ff0000").c_str()));
    ASSERT_TRUE(completions(1));
    ASSERT_TRUE(shows(0xff0000));
    ASSERT_EQ(S_OK, view.controller->put_IsVisible(FALSE));
    ASSERT_TRUE(pumpUntil([&] { return !IsWindowVisible(contentWindowOf(host.get())); }));
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/colour/0000ff").c_str()));
    ASSERT_TRUE(completions(2));
    ASSERT_EQ(S_OK, view.controller->put_IsVisible(TRUE));
    EXPECT_TRUE(shows(0x0000ff)) << std::hex << pixelAt(contentWindowOf(host.get()), PROBE_X, PROBE_Y);
}

namespace {

// One navigation case. The expected events keep the markers until the loop fills them in.
struct NavigationCase {
    const char* name;
    // The address, or null for a closed port on loopback.
    const char* path;
    // The starting and completed events, "<address>" standing for the address itself.
    std::vector<std::string> expected;
};

// Keeps only the events whose text starts with "starting:" or "completed:", in their order. rfind
// with position 0 is a prefix test, so requested and other events are dropped.
std::vector<std::string> navigationEvents(const std::vector<std::string>& events)
{
    std::vector<std::string> kept;
    for (const std::string& event : events)
        if (event.rfind("starting:", 0) == 0 || event.rfind("completed:", 0) == 0)
            kept.push_back(event);
    return kept;
}

} // namespace

TEST_F(ChromiumProviderTest, NavigationEventsFollowWhatTheBrowserDid)
{
    const NavigationCase cases[] = {
        {"redirect", "/redirect/00ff00", {"starting:0:<address>", "starting:1:<page>/colour/00ff00", "completed:1:0"}},
        {"missing page", "/missing", {"starting:0:<address>", "completed:0:0"}},
        {"closed port", nullptr, {"starting:0:<address>", "completed:0:12"}},
    };
    // The server's base address, with an empty path. It replaces "<page>" in the expected events.
    const std::string page = webview2test::narrow(pageAddress("").c_str());
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared for each case, so every case expects just its own events and waits
        // for completions(1) anew.
        log.events.clear();
        const std::string address =
            c.path ? page + c.path : "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
        // The address is ASCII, so widening each char is enough to make the wide string Navigate
        // takes.
        ASSERT_EQ(S_OK, view.webView->Navigate(std::wstring(address.begin(), address.end()).c_str()));
        ASSERT_TRUE(completions(1));
        std::vector<std::string> expected;
        for (std::string event : c.expected) {
            for (const auto& [mark, value] : {std::pair<std::string, std::string>{"<address>", address}, {"<page>", page}})
                if (event.find(mark) != std::string::npos)
                    event.replace(event.find(mark), mark.size(), value);
            expected.push_back(event);
        }
        EXPECT_EQ(expected, navigationEvents(log.events));
    }
}

// A navigation the page's own script starts must raise the same starting and completed events as
// one asked for through Navigate.
TEST_F(ChromiumProviderTest, APageNavigatingByItselfRaisesTheEventsToo)
{
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/colour/ff0000").c_str()));
    ASSERT_TRUE(completions(1));
    const std::wstring next = pageAddress("/colour/00ff00");
    log.events.clear();
    runScript(view.webView.Get(), L"location.href = '" + next + L"'");
    ASSERT_TRUE(completions(1));
    EXPECT_EQ((std::vector<std::string>{"starting:0:" + webview2test::narrow(next.c_str()), "completed:1:0"}),
              navigationEvents(log.events));
    EXPECT_TRUE(shows(0x00ff00)) << std::hex << pixelAt(contentWindowOf(host.get()), PROBE_X, PROBE_Y);
}

// The controller's default background shows wherever the page paints none, and a page background
// overrides it.
TEST_F(ChromiumProviderTest, PageTextShowsAndADefaultColourFillsWhatItLeavesBare)
{
    ComPtr<ICoreWebView2Controller2> colours;
    ASSERT_EQ(S_OK, view.controller->QueryInterface(__uuidof(ICoreWebView2Controller2),
                                                    reinterpret_cast<void**>(colours.ReleaseAndGetAddressOf())));
    // COREWEBVIEW2_COLOR lists alpha first, so {255, 255, 0, 255} is opaque red 255, green 0, blue
    // 255, which the probe reads as 0xff00ff.
    ASSERT_EQ(S_OK, colours->put_DefaultBackgroundColor({255, 255, 0, 255}));
    ASSERT_EQ(S_OK, view.webView->NavigateToString(L"<p>bare</p>"));
    ASSERT_TRUE(completions(1));
    // A string navigation ends with the same completed event as an address does.
    EXPECT_EQ("completed:1:0", navigationEvents(log.events).back());
    EXPECT_TRUE(shows(0xff00ff)) << std::hex << pixelAt(contentWindowOf(host.get()), PROBE_X, PROBE_Y);
    ASSERT_EQ(S_OK, view.webView->NavigateToString(L"<body style=\"background:#00ff00\"></body>"));
    ASSERT_TRUE(completions(2));
    EXPECT_TRUE(shows(0x00ff00)) << std::hex << pixelAt(contentWindowOf(host.get()), PROBE_X, PROBE_Y);
}

// Each script's result arrives as JSON text. Undefined and a thrown error both come back as "null"
// with a success code, not as "failed".
TEST_F(ChromiumProviderTest, ScriptResultsComeBackAsJsonLaterOnTheCallingThread)
{
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"1 + 1", "2"},
        {L"({a: 'x', b: [1, null]})", R"({"a":"x","b":[1,null]})"},
        {L"'text'", "\"text\""},
        {L"undefined", "null"},
        {L"throw new Error('thrown')", "null"},
    };
    for (const auto& [script, json] : cases) {
        SCOPED_TRACE(json);
        bool called = false;
        DWORD thread = 0;
        std::string result;
        // The handler records whether it ran, on which thread, and the narrowed JSON. A failing
        // code is recorded as "failed".
        auto* handler = Callback<ICoreWebView2ExecuteScriptCompletedHandler>([&](HRESULT code, LPCWSTR text) {
            called = true;
            thread = GetCurrentThreadId();
            result = SUCCEEDED(code) ? webview2test::narrow(text) : "failed";
            return S_OK;
        });
        ASSERT_EQ(S_OK, view.webView->ExecuteScript(script, handler));
        handler->Release();
        // The completion is never delivered from inside ExecuteScript itself; it only comes once
        // messages are pumped.
        EXPECT_FALSE(called);
        ASSERT_TRUE(pumpUntil([&] { return called; }));
        EXPECT_EQ(json, result);
        EXPECT_EQ(GetCurrentThreadId(), thread);
    }
}

// The close request must not come from an ordinary page, and must be the last event once the
// /close page closes itself after its navigation.
TEST_F(ChromiumProviderTest, APageClosingItselfAfterANavigationAsksToClose)
{
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/colour/ff0000").c_str()));
    ASSERT_TRUE(completions(1));
    // "close" must not appear anywhere in the log after the plain red page.
    EXPECT_EQ(log.events.end(), std::find(log.events.begin(), log.events.end(), "close"));
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/close/00ff00").c_str()));
    EXPECT_TRUE(pumpUntil([&] { return !log.events.empty() && log.events.back() == "close"; }));
}

// The /feed page requests a mem: address on the given port and path. The registered handler
// answers by running a script in the page, and the page must receive what that script hands it.
TEST_F(ChromiumProviderTest, AMemRequestReachesTheHandlerWhoseScriptThePageReceives)
{
    const std::string feed = "mem://localhost:1234/echo?a=1";
    EventRegistrationToken token = {};
    auto* answer = Callback<ICoreWebView2WebResourceRequestedEventHandler>(
        [&](ICoreWebView2* sender, ICoreWebView2WebResourceRequestedEventArgs*) {
            // The handler calls back into the sender while the request is still pending and
            // returns an error code. The test still expects the page to get the path and turn
            // green.
            sender->ExecuteScript(L"json_decode({path: '/echo'})", nullptr);
            return E_INVALIDARG;
        });
    ASSERT_EQ(S_OK, view.webView->add_WebResourceRequested(answer, &token));
    answer->Release();
    // The path parameter is percent-encoded so that "/echo?a=1" stays one value: %3F is '?' and
    // %3D is '='. This yields the feed address checked below.
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/feed?port=1234&path=/echo%3Fa%3D1").c_str()));
    ASSERT_TRUE(completions(1));
    EXPECT_NE(log.events.end(), std::find(log.events.begin(), log.events.end(), "requested:" + feed));
    EXPECT_EQ("\"/echo\"", scriptUntil(view.webView.Get(), L"window.feed && window.feed.path", "\"/echo\""));
    EXPECT_TRUE(shows(0x00ff00)) << std::hex << pixelAt(contentWindowOf(host.get()), PROBE_X, PROBE_Y);
}

TEST_F(ChromiumProviderTest, MediaPlaysByItselfAndFollowsTheViewsMute)
{
    // The script gives one entry per element, joined with commas. For example, "playing
    // muted,playing" means quiet plays muted by the page itself and loud plays unmuted.
    const wchar_t* state = L"['quiet', 'loud'].map(id => { const a = document.getElementById(id); "
                           L"return (a.paused ? 'paused' : 'playing') + (a.muted ? ' muted' : ''); }).join()";
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/media").c_str()));
    ASSERT_TRUE(completions(1));
    // Both elements start playing by themselves, and only quiet is muted.
    EXPECT_EQ("\"playing muted,playing\"", scriptUntil(view.webView.Get(), state, "\"playing muted,playing\""));
    ASSERT_EQ(S_OK, view.webView->put_IsMuted(TRUE));
    BOOL muted = FALSE;
    EXPECT_EQ(S_OK, view.webView->get_IsMuted(&muted));
    EXPECT_TRUE(muted);
    EXPECT_EQ("\"playing muted,playing muted\"",
              scriptUntil(view.webView.Get(), state, "\"playing muted,playing muted\""));
    // A new document starts muted; unmuting leaves the page's own muted element muted.
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/media").c_str()));
    ASSERT_TRUE(completions(2));
    EXPECT_EQ("\"playing muted,playing muted\"",
              scriptUntil(view.webView.Get(), state, "\"playing muted,playing muted\""));
    ASSERT_EQ(S_OK, view.webView->put_IsMuted(FALSE));
    EXPECT_EQ("\"playing muted,playing\"", scriptUntil(view.webView.Get(), state, "\"playing muted,playing\""));
}

namespace {

// Turns green only once its stylesheet, its script and its picture have all loaded; the
// picture fills the top left corner.
constexpr const char* LOCAL_PAGE = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                   "<link rel=\"stylesheet\" href=\"page.css\"><script src=\"page.js\"></script>"
                                   "</head><body><img id=\"picture\" src=\"picture.png\"></body></html>";
// The fixed 16 px size puts the picture over the top left corner. The script reads that size back
// as proof that the stylesheet applied.
constexpr const char* LOCAL_STYLE = "body { margin: 0 } #picture { position: fixed; left: 0; top: 0; width: 16px; "
                                    "height: 16px }";
// The script turns the body green only if the stylesheet gave the picture 16 px and the picture
// decoded with a natural width of 2. It stores search plus hash in window.asked, e.g.
// "?slide=2#notes".
constexpr const char* LOCAL_SCRIPT =
    "addEventListener('load', () => {"
    "  const picture = document.getElementById('picture');"
    "  if (getComputedStyle(picture).width === '16px' && picture.naturalWidth === 2)"
    "    document.body.style.background = '#00ff00';"
    "  window.asked = location.search + location.hash;"
    "});";

// Spaces and letters beyond ASCII escaped, in UTF-8.
std::wstring escaped(const std::wstring& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::wstring out;
    // Each UTF-8 byte above space and below 0x80 is kept; the space, control bytes and every byte
    // of a non-ASCII letter become %XX. For example, ' ' gives "%20", and é (bytes C3 A9) gives
    // "%C3%A9".
    for (unsigned char c : utf8(text.c_str())) {
        if (c > ' ' && c < 0x80) {
            out += static_cast<wchar_t>(c);
        } else {
            out += L'%';
            out += static_cast<wchar_t>(hex[c >> 4]);
            out += static_cast<wchar_t>(hex[c & 15]);
        }
    }
    return out;
}

std::wstring slashed(std::wstring path)
{
    // Turns a Windows path into the forward-slash form, e.g. "C:\a\b" into "C:/a/b".
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

struct LocalCase {
    const char* name;
    // The address of the page given the folder's Windows path.
    std::wstring (*address)(const std::wstring& folder);
    // The JSON that window.asked must hold once the page has loaded.
    const char* asked;
};

} // namespace

// The addresses a show gives for a page in its data folder, in the forms the browser on
// Windows reads: the page and every part of it load from the drive the temp folder is on.
TEST_F(ChromiumProviderTest, ALocalPageAndItsPartsLoadFromAWindowsDrivePath)
{
    // The folder name holds a space and an accented letter, so the escaped form differs from the
    // raw one.
    LocalFolder folder(processTempFolder(L"qvlocal") + L"\\Quorvel d\u00e9ck\\data");
    ASSERT_TRUE(folder.made);
    // The && stops at the first write that fails, and the assertion then fails.
    ASSERT_TRUE(folder.write(L"index.html", LOCAL_PAGE) && folder.write(L"page.css", LOCAL_STYLE) &&
                folder.write(L"page.js", LOCAL_SCRIPT) && folder.write(L"picture.png", picturePng()));
    // The first two forms carry no query or fragment, so window.asked is the empty string, in JSON
    // "\"\"".
    const LocalCase cases[] = {
        {"backslashes", [](const std::wstring& path) { return L"file:///" + path + L"/index.html"; }, "\"\""},
        {"slashes", [](const std::wstring& path) { return L"file:///" + slashed(path) + L"/index.html"; }, "\"\""},
        {"escaped, with query and fragment",
         [](const std::wstring& path) { return L"file:///" + escaped(slashed(path)) + L"/index.html?slide=2#notes"; },
         "\"?slide=2#notes\""},
    };
    for (const LocalCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.events.clear();
        // Loading red first means any green seen afterwards can only come from the local page.
        // That is also why two completions are awaited.
        ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/colour/ff0000").c_str()));
        ASSERT_TRUE(completions(1));
        ASSERT_TRUE(shows(0xff0000));
        ASSERT_EQ(S_OK, view.webView->Navigate(c.address(folder.path).c_str()));
        ASSERT_TRUE(completions(2));
        EXPECT_EQ("completed:1:0", navigationEvents(log.events).back());
        EXPECT_TRUE(shows(0x00ff00)) << std::hex << pixelAt(contentWindowOf(host.get()), PROBE_X, PROBE_Y);
        // The point (8, 8) lies inside the 16×16 picture, and closeTo allows for frame
        // compression.
        EXPECT_TRUE(closeTo(pixelAt(contentWindowOf(host.get()), 8, 8), PICTURE_COLOUR))
            << std::hex << pixelAt(contentWindowOf(host.get()), 8, 8);
        EXPECT_EQ(c.asked, runScript(view.webView.Get(), L"window.asked").json);
    }
}

// get_UserAgent returns a CoTaskMem string, which the caller frees with CoTaskMemFree.
TEST_F(ChromiumProviderTest, AUserAgentSetIsReadBackAtOnceAndSentWithTheNextNavigation)
{
    ComPtr<ICoreWebView2Settings> settings;
    ASSERT_EQ(S_OK, view.webView->get_Settings(settings.ReleaseAndGetAddressOf()));
    ComPtr<ICoreWebView2Settings2> settings2;
    ASSERT_EQ(S_OK, settings->QueryInterface(__uuidof(ICoreWebView2Settings2),
                                             reinterpret_cast<void**>(settings2.ReleaseAndGetAddressOf())));
    LPWSTR agent = nullptr;
    ASSERT_EQ(S_OK, settings2->get_UserAgent(&agent));
    // Before any change, the default agent is the browser's own, which contains "Chrome/".
    EXPECT_NE(std::string::npos, webview2test::narrow(agent).find("Chrome/"));
    CoTaskMemFree(agent);
    ASSERT_EQ(S_OK, settings2->put_UserAgent(L"QuorvelTest/1.0"));
    ASSERT_EQ(S_OK, settings2->get_UserAgent(&agent));
    EXPECT_EQ("QuorvelTest/1.0", webview2test::narrow(agent));
    CoTaskMemFree(agent);
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/agent").c_str()));
    ASSERT_TRUE(completions(1));
    // The /agent page's body and navigator.userAgent must both show the new agent. The body
    // reflects the agent the navigation sent; navigator.userAgent is what the page's script sees.
    EXPECT_EQ("\"QuorvelTest/1.0|QuorvelTest/1.0\"",
              runScript(view.webView.Get(), L"document.body.textContent + '|' + navigator.userAgent").json);
}

TEST_F(ChromiumProviderTest, ThePageFollowsTheBoundsAndStaysHiddenUntilShown)
{
    // The view's bounds must reach the page as its inner size: 100×80 gives "100x80".
    ASSERT_EQ(S_OK, view.controller->put_Bounds({0, 0, 100, 80}));
    EXPECT_EQ("\"100x80\"", scriptUntil(view.webView.Get(), L"innerWidth + 'x' + innerHeight", "\"100x80\""));
    HWND content = contentWindowOf(host.get());
    ASSERT_TRUE(content);
    ASSERT_EQ(S_OK, view.controller->put_IsVisible(FALSE));
    EXPECT_TRUE(pumpUntil([&] { return !IsWindowVisible(content); }));
    ASSERT_EQ(S_OK, view.controller->put_IsVisible(TRUE));
    // After being shown again, the content window must be both visible and still placed at the
    // 100×80 bounds.
    EXPECT_TRUE(pumpUntil([&] {
        RECT placed = {};
        GetWindowRect(content, &placed);
        return IsWindowVisible(content) && placed.right - placed.left == 100 && placed.bottom - placed.top == 80;
    }));
}

// The navigation and the script are left pending when Close runs. Neither may report afterwards,
// and later calls must fail with ERROR_INVALID_STATE.
TEST_F(ChromiumProviderTest, AfterCloseNoHandlerRunsAndCallsAreRefused)
{
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/colour/ff0000").c_str()));
    bool scripted = false;
    auto* handler = Callback<ICoreWebView2ExecuteScriptCompletedHandler>([&](HRESULT, LPCWSTR) {
        scripted = true;
        return S_OK;
    });
    ASSERT_EQ(S_OK, view.webView->ExecuteScript(L"1", handler));
    handler->Release();
    ASSERT_EQ(S_OK, view.controller->Close());
    EXPECT_FALSE(contentWindowOf(host.get()));
    // The condition must never hold within 1500 ms, so pumpUntil is expected to return false.
    EXPECT_FALSE(pumpUntil([&] { return !log.events.empty() || scripted; }, 1500));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_STATE), view.webView->Navigate(pageAddress("/colour/ff0000").c_str()));
}

TEST_F(ChromiumProviderTest, ABrowserEndedDuringTheShowFailsEveryLaterCallCleanly)
{
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/colour/ff0000").c_str()));
    ASSERT_TRUE(completions(1));
    ASSERT_TRUE(shows(0xff0000));
    ASSERT_TRUE(endBrowser());
    // The provider notices the lost connection later, so the test pumps until a Navigate fails
    // before it checks the exact code.
    ASSERT_TRUE(pumpUntil([&] { return FAILED(view.webView->Navigate(pageAddress("/colour/0000ff").c_str())); }));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_CONNECTION_ABORTED),
              view.webView->Navigate(pageAddress("/colour/0000ff").c_str()));
    // Script calls fail with the same code as Navigate once the connection is gone.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_CONNECTION_ABORTED), runScript(view.webView.Get(), L"1").result);
    // The last picture stays.
    EXPECT_TRUE(closeTo(pixelAt(contentWindowOf(host.get()), PROBE_X, PROBE_Y), 0xff0000));
    // Close still succeeds on a view whose browser is gone.
    EXPECT_EQ(S_OK, view.controller->Close());
}

// Leaving the block releases the view's environment and controller. With the last environment
// gone, nothing may answer at the folder's endpoint any more.
TEST(ChromiumProviderStart, ReleasingTheLastEnvironmentEndsTheBrowser)
{
    ChromiumSession session;
    HostWindow host;
    {
        View view;
        ASSERT_NO_FATAL_FAILURE(createView(host.get(), VIEW_BOUNDS, view));
        EXPECT_TRUE(browserAnswers());
        view.controller->Close();
    }
    EXPECT_FALSE(browserAnswers());
}

// A browser left running in the user-data folder is found through its endpoint and ended before
// the new view's browser starts. The new one must then answer and complete a navigation.
TEST(ChromiumProviderStart, ABrowserLeftRunningInTheFolderIsClosedBeforeANewOneStarts)
{
    ChromiumSession session;
    if (pageAddress("/").empty())
        GTEST_SKIP() << "no page server: run through ctest";
    // As an earlier show would leave it: running, its endpoint in the folder.
    ASSERT_EQ(S_OK, launchBrowser(wide(BROWSER_PATH), userDataFolder(), viewsupport::BROWSER_ARGUMENTS));
    std::optional<DevToolsEndpoint> left;
    // `left` is assigned inside the condition, so it holds the last endpoint read. The wait ends
    // once that endpoint both parses and answers.
    ASSERT_TRUE(pumpUntil([&] { return (left = readDevToolsEndpoint(userDataFolder())) && answers(*left); }));
    HostWindow host;
    View view;
    ASSERT_NO_FATAL_FAILURE(createView(host.get(), VIEW_BOUNDS, view));
    EXPECT_FALSE(answers(*left));
    EXPECT_TRUE(browserAnswers());
    EventLog log;
    ASSERT_NO_FATAL_FAILURE(webview2test::recordEvents(view.webView.Get(), log));
    ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/colour/ff0000").c_str()));
    EXPECT_TRUE(pumpUntil([&] { return !log.events.empty() && log.events.back() == "completed:1:0"; }));
    view.controller->Close();
    // A browser left behind by a failure here is ended all the same.
    if (answers(*left))
        endBrowserAt(*left);
}

// Without QV_BROWSER the call fails synchronously with ERROR_ENVVAR_NOT_FOUND, and the completion
// handler never runs.
TEST(ChromiumProviderStart, WithoutTheBrowserVariableTheCallFailsAtOnce)
{
    ChromiumSession session;
    SetEnvironmentVariableA("QV_BROWSER", nullptr);
    bool called = false;
    auto* handler = Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [&](HRESULT, ICoreWebView2Environment*) {
            called = true;
            return S_OK;
        });
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ENVVAR_NOT_FOUND),
              CreateCoreWebView2EnvironmentWithOptions(nullptr, userDataFolder().c_str(), nullptr, handler));
    handler->Release();
    EXPECT_FALSE(pumpUntil([&] { return called; }, 300));
}

// The session names a program that never writes an endpoint, so creation ends with ERROR_TIMEOUT.
// createEnvironment pumps for at most PUMP_LIMIT_MS.
TEST(ChromiumProviderStart, ABrowserThatNeverAnswersCompletesWithATimeout)
{
    // A program that ends at once and writes no endpoint.
    ChromiumSession session("Z:\\bin\\true");
    HRESULT result = S_OK;
    EXPECT_FALSE(createEnvironment(&result));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_TIMEOUT), result);
}
