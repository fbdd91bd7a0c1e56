/*
 * Tests the view's feed fetch against the local test server. A mem: address is fetched as https
 * and its body is turned into a json_decode(...) call kept in pageBuffer. pageSize counts the
 * terminating NUL and pageCursor points back at the start of the buffer. Every failing fetch
 * returns false and leaves the previous page, buffer and size as they were. The tests skip
 * themselves when no feed server is running.
 */
#include "qvedge/views/edge/WebView2Wrapper.h"

#include "tests/qvedge/support/FeedServer.h"
#include "tests/qvedge/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

class WebView2FeedTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (feedServerMemAddress("").empty())
            GTEST_SKIP() << "no feed server: run through ctest";
        ASSERT_TRUE(trustFeedServerCertificate());
    }

    // Builds the server's mem: address for the path and widens it, since getMemPage takes a wide
    // text.
    bool fetch(const std::string& path) { return view.getMemPage(wide(feedServerMemAddress(path)).c_str()); }
    // An empty text stands for a view that holds no page yet.
    std::string page() const { return view.pageBuffer ? std::string(view.pageBuffer.get()) : std::string(); }

    WebView2Wrapper view;
};

TEST_F(WebView2FeedTest, CallbackBetweenParametersIsDropped)
{
    // A callback parameter followed by another parameter is cut out of the address before the
    // fetch, so the echoed path lacks it.
    ASSERT_TRUE(fetch("/echo?a=1&callback=cb7&b=2"));
    const std::string expected = R"(json_decode({"r":{"path":"\/echo?a=1&b=2"}}))";
    EXPECT_EQ(expected, page());
    // The size includes the terminating NUL, e.g. a 40-char page gives 41.
    EXPECT_EQ(expected.size() + 1, view.pageSize);
    EXPECT_EQ(view.pageBuffer.get(), view.pageCursor);
}

TEST_F(WebView2FeedTest, CallbackAtTheEndIsKept)
{
    ASSERT_TRUE(fetch("/echo?a=1&callback=cb7"));
    // A callback parameter at the very end is left in the address, so the server echoes it.
    EXPECT_EQ(R"(json_decode({"r":{"path":"\/echo?a=1&callback=cb7"}}))", page());
}

TEST_F(WebView2FeedTest, SecondRequestLeavesOnlyItsOwnCall)
{
    ASSERT_TRUE(fetch("/echo?n=1"));
    ASSERT_TRUE(fetch("/echo?n=2"));
    EXPECT_EQ(R"(json_decode({"r":{"path":"\/echo?n=2"}}))", page());
    // The session and the open request object are kept on the view after a fetch.
    EXPECT_TRUE(view.internetSession);
    EXPECT_TRUE(view.httpFile);
}

TEST_F(WebView2FeedTest, ErrorPageIsConvertedLikeAnyBody)
{
    ASSERT_TRUE(fetch("/no-such-feed"));
    // A 404 body is converted like any other, so the fetch still counts as a success.
    EXPECT_EQ(R"(json_decode({"error":{"code":"404"}}))", page());
}

TEST_F(WebView2FeedTest, LogsTheAddressAndTheFinalUrl)
{
    LogCapture log;
    const std::string address = feedServerMemAddress("/echo?a=1&callback=c&b=2");
    ASSERT_TRUE(fetch("/echo?a=1&callback=c&b=2"));
    std::string finalUrl = address;
    finalUrl.replace(0, 6, "https://");
    // 11 is the length of "&callback=c", the part the view drops from the middle of the address.
    finalUrl.erase(finalUrl.find("&callback=c"), 11);
    EXPECT_TRUE(log.has("WebView2WrapperFeed.cpp\tgetMemPage\tWebView2Wrapper::getMemPage(" + address + ")"));
    EXPECT_TRUE(log.has("WebView2WrapperFeed.cpp\tgetMemPage\tReplace mem: with https:"));
    EXPECT_TRUE(log.has("WebView2WrapperFeed.cpp\tgetMemPage\tFinal URL: " + finalUrl));
}

// A body that is no feed, and one whose connection is reset while it is read.
TEST_F(WebView2FeedTest, FailedFetchOrConversionLeavesTheLastPage)
{
    ASSERT_TRUE(fetch("/echo?n=1"));
    const char* before = view.pageBuffer.get();
    for (const char* path : {"/malformed", "/cut"}) {
        // /malformed answers with a body that is no feed, and /cut resets its connection mid-read.
        EXPECT_FALSE(fetch(path)) << path;
        EXPECT_EQ(before, view.pageBuffer.get()) << path;
        EXPECT_EQ(R"(json_decode({"r":{"path":"\/echo?n=1"}}))", page()) << path;
    }
}

TEST_F(WebView2FeedTest, NulByteEndsItsChunkOnly)
{
    ASSERT_TRUE(fetch("/nul"));
    // Both fields arrive, so a NUL inside the body does not end the whole read.
    EXPECT_EQ(R"(json_decode({"r":{"a":"1","b":"2"}}))", page());
}

TEST(WebView2FeedFailureTest, UnreachableServerGivesFalseAndKeepsThePage)
{
    WebView2Wrapper view;
    // A 4-byte page, "old" with its NUL, set by hand to see that a failure keeps it.
    view.pageBuffer.reset(new char[4]);
    std::memcpy(view.pageBuffer.get(), "old", 4);
    view.pageSize = 4;
    const char* before = view.pageBuffer.get();
    EXPECT_FALSE(view.getMemPage(L"mem://localhost:1/echo"));
    EXPECT_EQ(before, view.pageBuffer.get());
    EXPECT_STREQ("old", view.pageBuffer.get());
    EXPECT_EQ(4u, view.pageSize);
}

TEST(WebView2FeedFailureTest, NullAddressGivesFalseAndLogsNothing)
{
    LogCapture log;
    WebView2Wrapper view;
    EXPECT_FALSE(view.getMemPage(nullptr));
    // A null address is turned down before anything is logged.
    EXPECT_TRUE(log.records().empty());
}

} // namespace
