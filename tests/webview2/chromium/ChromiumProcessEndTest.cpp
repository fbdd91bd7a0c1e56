// A program that ends while its browser is still starting leaves no browser behind: not
// when the browser has been launched but answers nowhere yet, nor when it answers but the
// environment's completion has not reached the program. Each case runs in a child, this
// test program started again on the child's case: it asks for an environment, never lets
// the completion in, and ends (exit, as the program ends when its dialog is over; the
// process's end then cuts off the runtime's threads) once the browser has come as far as
// the case says. The parent then finds, through the folder's DevToolsActivePort, that the
// browser came and went.
#include "tests/CapturedRun.h"
#include "tests/webview2/chromium/ChromiumSession.h"
#include "webview2/chromium/BrowserProcess.h"
#include "webview2/common/ProviderText.h"
#include "webview2/include/WebView2Callback.h"
#include "webview2/loader/WebView2Loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

using namespace chromiumtest;

namespace {

// What the parent tells its child: the case and the user-data folder. The folder's Unix
// path also names the stand-in browser's marks.
constexpr const char* CASE_VARIABLE = "QV_END_WHILE_STARTING";
constexpr const char* FOLDER_VARIABLE = "QV_END_FOLDER";
constexpr const char* MARK_VARIABLE = "QV_LAUNCH_MARK";
constexpr const char* CHILD_FILTER = "ChromiumProcessEndChild.*";
// The child's exit code once the browser came as far as its case says.
constexpr UINT ENDED_WHILE_STARTING = 17;
constexpr DWORD CHILD_TIME_LIMIT_MS = 60000;
constexpr DWORD CHILD_POLL_MS = 5;

struct EndCase {
    const char* name;
    // Launched by the stand-in, the child ends between the launch and the browser's start;
    // otherwise by the browser itself, the child ends once it answers.
    bool launchedOnly;
};

const EndCase END_CASES[] = {{"launched", true}, {"answering", false}};

std::string variable(const char* name)
{
    char value[MAX_PATH] = {};
    const DWORD size = GetEnvironmentVariableA(name, value, MAX_PATH);
    return size < MAX_PATH ? std::string(value, size) : std::string();
}

bool exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits without handling messages: the environment's completion never comes in.
bool holdsWithin(const std::function<bool()>& done, DWORD ms)
{
    for (const DWORD start = GetTickCount(); !done(); Sleep(CHILD_POLL_MS))
        if (GetTickCount() - start > ms)
            return false;
    return true;
}

class ChromiumProcessEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(ChromiumProcessEndTest, NoBrowserOutlivesAProcessThatEndsWhileItStarts)
{
    const EndCase& c = GetParam();
    const std::wstring folder = profileFolder("end-" + std::to_string(GetCurrentProcessId()) + "-" + c.name);
    const std::optional<std::string> mark = hostPathBytes(folder);
    ASSERT_TRUE(mark);
    SetEnvironmentVariableA(CASE_VARIABLE, c.name);
    SetEnvironmentVariableW(wide(FOLDER_VARIABLE).c_str(), folder.c_str());
    SetEnvironmentVariableA(MARK_VARIABLE, mark->c_str());
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const CapturedRun child =
        runCaptured("\"" + std::string(self) + "\" --gtest_filter=" + CHILD_FILTER, CHILD_TIME_LIMIT_MS);
    for (const char* name : {CASE_VARIABLE, FOLDER_VARIABLE, MARK_VARIABLE})
        SetEnvironmentVariableA(name, nullptr);
    ASSERT_TRUE(child.ended);
    ASSERT_EQ(ENDED_WHILE_STARTING, child.exitCode) << child.out << child.err;
    // Its endpoint is in the folder, and nothing answers there.
    const bool cameAndWent = pumpUntil([&] {
        const std::optional<DevToolsEndpoint> endpoint = readDevToolsEndpoint(folder);
        return endpoint && !answers(*endpoint);
    });
    EXPECT_TRUE(cameAndWent) << "a browser was left behind in " << utf8(folder.c_str());
    if (!cameAndWent)
        endBrowser(folder);
    for (const wchar_t* kind : {L".launched", L".go"})
        DeleteFileW((folder + kind).c_str());
}

INSTANTIATE_TEST_SUITE_P(Stages, ChromiumProcessEndTest, testing::ValuesIn(END_CASES),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Runs in the child started above; a plain run skips it.
TEST(ChromiumProcessEndChild, EndsOnceTheBrowserCameAsFarAsItsCaseSays)
{
    const std::string name = variable(CASE_VARIABLE);
    if (name.empty())
        GTEST_SKIP() << "only meaningful in a child started by another case";
    const EndCase* c = nullptr;
    for (const EndCase& known : END_CASES)
        if (name == known.name)
            c = &known;
    ASSERT_TRUE(c);
    const std::string folder = variable(FOLDER_VARIABLE);
    const std::string browser = c->launchedOnly ? markedBrowser() : BROWSER_PATH;
    ChromiumSession session(browser.c_str());
    auto* handler = Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [](HRESULT, ICoreWebView2Environment*) { return S_OK; });
    const HRESULT created = CreateCoreWebView2EnvironmentWithOptions(nullptr, wide(folder).c_str(), nullptr, handler);
    handler->Release();
    ASSERT_EQ(S_OK, created);
    if (c->launchedOnly) {
        ASSERT_TRUE(holdsWithin([&] { return exists(folder + ".launched"); }, PUMP_LIMIT_MS));
        // The browser itself starts only now: at the end of this process it cannot answer yet.
        CloseHandle(CreateFileA((folder + ".go").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    } else {
        ASSERT_TRUE(holdsWithin([&] { return browserAnswers(wide(folder)); }, PUMP_LIMIT_MS));
    }
    std::exit(ENDED_WHILE_STARTING);
}

} // namespace
