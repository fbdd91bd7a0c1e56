/*
 * Tests how a WebView2Wrapper answers page events raised on the fake runtime's controller #0:
 * completed and starting navigations, a window close request, resource requests, and script
 * completions. The fixture runs the whole creation chain first, takes its one loaded report and
 * clears the journal, so each test sees only the calls and messages its own events cause. Feed
 * requests run the fetched page as a script, which the tests read back from the journal's
 * ExecuteScript lines. The tests that need a real feed server skip themselves when none is
 * running.
 */
#include "qvedge/views/edge/WebView2Wrapper.h"

#include "qvedge/display/QuorvelDlg.h"
#include "tests/qvedge/support/FeedServer.h"
#include "tests/qvedge/support/LogCapture.h"
#include "tests/qvedge/views/edge/FakeWebView2.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Widens each char by value, so it is only right for ASCII text such as the feed addresses.
std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// A view whose chain has run through the fake runtime, its first report taken.
class WebView2EventsTest : public testing::Test {
protected:
    void SetUp() override
    {
        host = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        view = std::make_unique<WebView2Wrapper>();
        // Index 4 is what every later WM_WebPageLoaded report carries as its wParam.
        view->initializeWebView2(host, 4, "https://example.org/", true);
        // No dialog loop runs here, so the fake's posted completions for the environment,
        // controller and navigation steps must be run by hand.
        runtime.runPending();
        // Taking the chain's own report here leaves the host's queue empty, so each test counts
        // only the reports its events post.
        ASSERT_EQ(1u, posted(WM_WebPageLoaded).size());
        // Without this, counts such as the three colour restorations below would also include the
        // one from the chain's first navigation.
        runtime.journal.clear();
    }
    void TearDown() override
    {
        // Closing the controller first makes the fake drop any completions still pending for it,
        // so none reaches the view after it is destroyed.
        if (view->controller)
            view->controller->Close();
        view.reset();
        DestroyWindow(host);
    }

    std::vector<MSG> posted(UINT message)
    {
        std::vector<MSG> result;
        MSG msg;
        // With the same message as lower and upper bound, only that message is removed from the
        // host's queue. Other posted messages stay.
        while (PeekMessageA(&msg, host, message, message, PM_REMOVE))
            result.push_back(msg);
        return result;
    }

    std::vector<std::string> scripts() const
    {
        std::vector<std::string> result;
        for (const std::string& call : runtime.callsOf(0)) {
            // rfind from position 0 is a prefix test, and 14 is the length of "ExecuteScript "
            // with its blank, so only the script text is kept.
            if (call.rfind("ExecuteScript ", 0) == 0)
                result.push_back(call.substr(14));
        }
        return result;
    }

    FakeRuntime runtime;
    HWND host = nullptr;
    std::unique_ptr<WebView2Wrapper> view;
};

TEST_F(WebView2EventsTest, EveryCompletedNavigationReportsLoadedAndPutsTheColourBack)
{
    // Mixed outcomes, each of which must post exactly one report carrying the view's index.
    for (bool success : {true, false, true}) {
        EXPECT_EQ(S_OK, runtime.fireNavigationCompleted(0, success));
        const std::vector<MSG> reports = posted(WM_WebPageLoaded);
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(4u, reports[0].wParam);
        // A page that failed to load counts as loaded.
        EXPECT_EQ(1, reports[0].lParam);
    }
    // Three means one restoration of the saved background per completed navigation, whatever its
    // outcome.
    EXPECT_EQ(3u, runtime.count("put_DefaultBackgroundColor 255,10,20,30"));
}

TEST_F(WebView2EventsTest, NavigationCompletedLogsUnderItsLabel)
{
    LogCapture log;
    runtime.fireNavigationCompleted(0, true);
    EXPECT_TRUE(log.has("WebView2WrapperEvents.cpp\toperator ()\t"
                        "Callback<ICoreWebView2NavigationCompletedEventHandler>NavigationCompleted post WM_WebPageLoaded"));
}

TEST_F(WebView2EventsTest, NavigationStartingNeverCancelsAndLogsARedirect)
{
    LogCapture log;
    EXPECT_EQ(S_OK, runtime.fireNavigationStarting(0, true));
    const std::string label = "WebView2WrapperEvents.cpp\toperator ()\tCallback<ICoreWebView2NavigationStartingEventHandler>";
    EXPECT_TRUE(log.has(label + "Redirected"));
    EXPECT_TRUE(log.has(label + "NavigationStarting"));
    // A starting navigation logs but posts no loaded report.
    EXPECT_TRUE(posted(WM_WebPageLoaded).empty());
}

TEST_F(WebView2EventsTest, WindowCloseRequestPostsCloseToTheHost)
{
    EXPECT_EQ(S_OK, runtime.fireWindowCloseRequested(0));
    const std::vector<MSG> closes = posted(WM_CLOSE);
    ASSERT_EQ(1u, closes.size());
    EXPECT_EQ(0u, closes[0].wParam);
    EXPECT_EQ(0, closes[0].lParam);
}

TEST_F(WebView2EventsTest, OnlyAnExactMemPrefixIsAFeedRequest)
{
    LogCapture log;
    for (const wchar_t* uri : {L"MEM://localhost/echo", L" mem://localhost/echo", L"https://localhost/mem://",
                               L"mem:/localhost", L""}) {
        // The runtime goes on with every request as without the handler.
        EXPECT_EQ(E_INVALIDARG, runtime.fireResourceRequest(0, uri));
    }
    for (const std::string& record : log.records())
        EXPECT_EQ(std::string::npos, record.find("getMemPage")) << record;
    EXPECT_TRUE(scripts().empty());
}

// Each request's address is the handler's to free, feed or not: a page asks for resources
// for as long as the show runs.
TEST_F(WebView2EventsTest, EveryRequestsAddressIsFreed)
{
    ASSERT_TRUE(runtime.watchesTexts());
    // The chain in SetUp may already have handed texts out, so only the increase is checked.
    const size_t before = runtime.textsHandedOut();
    for (const wchar_t* uri : {L"https://example.org/picture.png", L"MEM://localhost/echo", L"mem://localhost:1/echo"})
        runtime.fireResourceRequest(0, uri);
    EXPECT_EQ(before + 3, runtime.textsHandedOut());
    EXPECT_EQ(0u, runtime.textsNotFreed());
}

TEST_F(WebView2EventsTest, AFeedThatCannotBeFetchedRunsNothing)
{
    // Port 1 has no server, so the fetch fails and no script may be run.
    EXPECT_EQ(E_INVALIDARG, runtime.fireResourceRequest(0, L"mem://localhost:1/echo"));
    EXPECT_TRUE(scripts().empty());
}

class WebView2FeedEventsTest : public WebView2EventsTest {
protected:
    void SetUp() override
    {
        if (feedServerMemAddress("").empty())
            GTEST_SKIP() << "no feed server: run through ctest";
        // The feed is fetched over https from the test server, so its certificate must be trusted
        // before the chain starts.
        ASSERT_TRUE(trustFeedServerCertificate());
        WebView2EventsTest::SetUp();
    }
};

TEST_F(WebView2FeedEventsTest, EachFeedRequestRunsItsOwnScriptInOrder)
{
    EXPECT_EQ(E_INVALIDARG, runtime.fireResourceRequest(0, wide(feedServerMemAddress("/echo?n=1"))));
    EXPECT_EQ(E_INVALIDARG, runtime.fireResourceRequest(0, wide(feedServerMemAddress("/echo?n=2"))));
    const std::vector<std::string> expected = {R"(json_decode({"r":{"path":"\/echo?n=1"}}))",
                                               R"(json_decode({"r":{"path":"\/echo?n=2"}}))"};
    // Scripts run in request order, each the json_decode call built from its own fetched page.
    EXPECT_EQ(expected, scripts());
    EXPECT_EQ(0u, runtime.textsNotFreed());
    LogCapture log;
    // The fake posts each ExecuteScript completion. Running them is what produces the result log.
    runtime.runPending();
    EXPECT_TRUE(log.has("WebView2WrapperEvents.cpp\toperator ()\t"
                        "Callback<ICoreWebView2ExecuteScriptCompletedHandler>ExecuteScript Result OK"));
}

TEST(WebView2ScriptResultTest, AFailedScriptIsLoggedWithItsCode)
{
    LogCapture log;
    WebView2Wrapper view;
    // Called directly, without the runtime. E_FAIL is logged as its signed decimal value.
    EXPECT_EQ(S_OK, view.OnExecuteScriptCompleted(E_FAIL, nullptr));
    EXPECT_TRUE(log.has("WebView2WrapperEvents.cpp\toperator ()\t"
                        "Callback<ICoreWebView2ExecuteScriptCompletedHandler>ExecuteScript Error  -2147467259"));
}

} // namespace
