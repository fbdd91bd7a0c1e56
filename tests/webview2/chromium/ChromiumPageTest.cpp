// The Chromium-backed runtime's parts in this process, against the real browser: a page's
// frames, the failures that end a page's work, the connection and the worker queue.
#include "tests/webview2/ProviderSession.h"
#include "tests/webview2/chromium/ChromiumSession.h"
#include "webview2/chromium/Page.h"
#include "webview2/common/ProviderText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

using namespace chromiumtest;

namespace {

constexpr int PAGE_WIDTH = 64;
constexpr int PAGE_HEIGHT = 48;
// Animation frames /animated draws (it counts them in n) between looks at the frames taken.
constexpr int ANIMATION_FRAMES = 60;
constexpr std::chrono::milliseconds CALL_LIMIT(PUMP_LIMIT_MS);

struct Evaluated {
    HRESULT result = E_PENDING;
    std::string json;
};

// A page's evaluate, waited for; E_ABORT when no answer came.
Evaluated evaluate(Page& page, const std::string& script)
{
    auto answer = std::make_shared<std::promise<Evaluated>>();
    page.evaluate(script, [answer](HRESULT result, const std::string& json) { answer->set_value({result, json}); });
    std::future<Evaluated> future = answer->get_future();
    return future.wait_for(CALL_LIMIT) == std::future_status::ready ? future.get() : Evaluated{E_ABORT, ""};
}

HRESULT started(Page& page)
{
    auto answer = std::make_shared<std::promise<HRESULT>>();
    page.start(PAGE_WIDTH, PAGE_HEIGHT, [answer](HRESULT result) { answer->set_value(result); });
    std::future<HRESULT> future = answer->get_future();
    return future.wait_for(CALL_LIMIT) == std::future_status::ready ? future.get() : E_ABORT;
}

// Evaluates until the value meets `done`; false when it never does in time.
bool evaluateUntil(Page& page, const std::string& script, const std::function<bool(const std::string&)>& done)
{
    return pumpUntil([&] { return done(evaluate(page, script).json); });
}

// Waits until /animated has drawn `frames` more animation frames than now.
bool animates(Page& page, int frames)
{
    const int now = std::atoi(evaluate(page, "n").json.c_str());
    return evaluateUntil(page, "n", [&](const std::string& n) { return std::atoi(n.c_str()) >= now + frames; });
}

class ChromiumPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (pageAddress("/").empty())
            GTEST_SKIP() << "no page server: run through ctest";
        browser = Browser::acquire(wide(BROWSER_PATH), userDataFolder(), L"");
        std::atomic<HRESULT> outcome{E_PENDING};
        browser->whenStarted([&outcome](HRESULT result) { outcome = result; });
        ASSERT_TRUE(pumpUntil([&] { return outcome != E_PENDING; }));
        ASSERT_EQ(S_OK, outcome.load());
    }
    void TearDown() override
    {
        for (const auto& page : pages)
            page->close();
    }

    // A page whose frames are counted.
    std::shared_ptr<Page> makePage()
    {
        auto page = std::make_shared<Page>(browser, [taken = frames](std::string) { ++*taken; });
        pages.push_back(page);
        return page;
    }
    std::shared_ptr<Page> startedPage()
    {
        std::shared_ptr<Page> page = makePage();
        EXPECT_EQ(S_OK, started(*page));
        return page;
    }

    std::shared_ptr<Browser> browser;
    std::vector<std::shared_ptr<Page>> pages;
    // Shared with the pages, which may outlive the test a little.
    std::shared_ptr<std::atomic<int>> frames = std::make_shared<std::atomic<int>>(0);
};

} // namespace

TEST_F(ChromiumPageTest, AHiddenPageAsksForNoFramesAndAShownOneGetsThemAtOnce)
{
    std::shared_ptr<Page> page = startedPage();
    page->navigate(webview2test::narrow(pageAddress("/animated").c_str()));
    ASSERT_TRUE(animates(*page, ANIMATION_FRAMES));
    EXPECT_EQ(0, frames->load());
    page->showFrames(true);
    EXPECT_TRUE(pumpUntil([&] { return *frames > 0; }));
    page->showFrames(false);
    // Queued after the screencast's end: every frame sent before it has arrived.
    ASSERT_EQ(S_OK, evaluate(*page, "0").result);
    const int shown = *frames;
    ASSERT_TRUE(animates(*page, ANIMATION_FRAMES));
    EXPECT_EQ(shown, frames->load());
}

namespace {

// A script's callback that throws, as a fault in a page's worker task would.
struct ThrowingTask {
    const char* name;
    std::function<void()> raise;
};

class ThrowingObserver final : public PageObserver {
public:
    void navigationEvent(const NavigationEvent&) override { throw std::logic_error("observer"); }
    void resourceRequested(const std::string&, const std::string&) override {}
    void closeRequested() override {}
};

} // namespace

TEST_F(ChromiumPageTest, AnExceptionInAPagesTaskEndsThatPagesWorkNotTheProcess)
{
    const ThrowingTask cases[] = {
        {"a standard exception", [] { throw std::runtime_error("task"); }},
        {"anything else", [] { throw 7; }},
    };
    std::shared_ptr<Page> other = startedPage();
    for (const ThrowingTask& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Page> page = makePage();
        // Queued before the start, whose callback then waits behind it.
        page->evaluate("1", [raise = c.raise](HRESULT, const std::string&) { raise(); });
        EXPECT_EQ(PAGE_FAILED, started(*page));
        EXPECT_EQ(PAGE_FAILED, page->state());
        EXPECT_EQ(PAGE_FAILED, evaluate(*page, "2").result);
        EXPECT_EQ("2", evaluate(*other, "2").json);
    }
}

TEST_F(ChromiumPageTest, AnExceptionInAPagesEventHandlingEndsThatPagesWorkNotTheProcess)
{
    std::shared_ptr<Page> other = startedPage();
    std::shared_ptr<Page> page = startedPage();
    ThrowingObserver observer;
    page->observe(&observer);
    page->navigate(webview2test::narrow(pageAddress("/colour/ff0000").c_str()));
    ASSERT_TRUE(pumpUntil([&] { return page->state() == PAGE_FAILED; }));
    EXPECT_EQ(PAGE_FAILED, evaluate(*page, "2").result);
    EXPECT_EQ("2", evaluate(*other, "2").json);
    page->observe(nullptr);
}

TEST_F(ChromiumPageTest, AListenerThatThrowsIsForgottenAndTheConnectionGoesOn)
{
    std::shared_ptr<DevToolsConnection> devTools = browser->connection();
    std::atomic<int> heard{0};
    devTools->listen("", [&heard](const std::string&, const nlohmann::json&) {
        ++heard;
        throw std::runtime_error("listener");
    });
    // Announces every target there is to the browser's own session.
    ASSERT_TRUE(devTools->call("Target.setDiscoverTargets", {{"discover", true}}).ok);
    EXPECT_EQ(1, heard.load());
    std::shared_ptr<Page> page = startedPage();
    EXPECT_EQ("3", evaluate(*page, "1 + 2").json);
    EXPECT_EQ(1, heard.load());
    devTools->forget("");
}

TEST(ChromiumTaskQueue, ATaskThatThrowsEndsAndTheNextRuns)
{
    TaskQueue queue;
    ASSERT_TRUE(queue.push([] { throw std::runtime_error("task"); }));
    ASSERT_TRUE(queue.push([] { throw 7; }));
    auto ran = std::make_shared<std::promise<void>>();
    ASSERT_TRUE(queue.push([ran] { ran->set_value(); }));
    EXPECT_EQ(std::future_status::ready, ran->get_future().wait_for(CALL_LIMIT));
}
