#pragma once
// The fixture of the tests of one view of the Chromium-backed runtime: the view on a small
// host, its events recorded, waits for its completions and for a colour on its content
// window.
#include "tests/webview2/ProviderSession.h"
#include "tests/webview2/chromium/ChromiumSession.h"

#include <gtest/gtest.h>

namespace chromiumtest {

constexpr RECT VIEW_BOUNDS = {8, 8, 72, 56};
constexpr int PROBE_X = 32;
constexpr int PROBE_Y = 24;

class ChromiumProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (pageAddress("/").empty())
            GTEST_SKIP() << "no page server: run through ctest";
        ASSERT_NO_FATAL_FAILURE(createView(host.get(), VIEW_BOUNDS, view, browserArguments));
        ASSERT_NO_FATAL_FAILURE(webview2test::recordEvents(view.webView.Get(), log));
    }
    void TearDown() override
    {
        if (view.controller)
            view.controller->Close();
    }

    bool completions(size_t count)
    {
        return pumpUntil([&] {
            size_t seen = 0;
            for (const std::string& event : log.events)
                seen += event.rfind("completed:", 0) == 0;
            return seen >= count;
        });
    }
    bool shows(unsigned colour)
    {
        return pumpUntil([&] {
            HWND content = contentWindowOf(host.get());
            return content && closeTo(pixelAt(content, PROBE_X, PROBE_Y), colour);
        });
    }

    // What the browser is started with; a subclass may set it in its constructor.
    std::wstring browserArguments = viewsupport::BROWSER_ARGUMENTS;
    ChromiumSession session;
    webview2test::HostWindow host;
    View view;
    webview2test::EventLog log;
};

} // namespace chromiumtest
