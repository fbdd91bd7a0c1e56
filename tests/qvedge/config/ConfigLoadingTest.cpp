// The loader's order of sources and its rules, through readers of the test's own, and
// the start-up's error box for its codes.
#include "qvedge/config/ConfigLoading.h"

#include "framework/Win.h"
#include "qvedge/app/QuorvelEdge.h"
#include "qvedge/config/ErrorBox.h"
#include "tests/qvedge/support/CommandWords.h"
#include "tests/qvedge/support/ErrorBoxWindow.h"
#include "tests/qvedge/support/FakeDesktop.h"
#include "tests/qvedge/support/FeatureValues.h"
#include "tests/qvedge/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the readers find, and the order in which the loader asked them.
struct Sources {
    // Defaults to 8, one of the codes that the own-file failure cases show only send the loader
    // on, so tests that leave it alone reach the registry and the dat file.
    int ownFile = 8;
    bool registryNamesPackage = false;
    CString registryPath = "C:\\Packages\\show.qvx";
    std::map<std::string, int> files;  // every other file reads as 2
    // Each reader appends one entry ("self:", "registry" or "file:" plus its argument), so tests
    // can compare the whole order of calls against a list.
    std::vector<std::string> calls;
    // Set when a reader is handed a record other than theApp.config; TearDown fails the test if it
    // was ever set.
    bool otherRecord = false;
};
// Global because the readers are plain functions installed in configReaders and cannot capture
// state; SetUp replaces it before every test.
Sources sources;

int fakeReadSelf(CQuorvelConf& config, const CString& name)
{
    // The |= keeps the flag set once any call sees another record, whatever later calls see.
    sources.otherRecord |= &config != &theApp.config;
    sources.calls.push_back("self:" + name.str());
    return sources.ownFile;
}

bool fakeRegistryPath(CString& path)
{
    sources.calls.push_back("registry");
    // The path is written only when the registry is to name a package; the return value tells the
    // loader whether it did.
    if (sources.registryNamesPackage)
        path = sources.registryPath;
    return sources.registryNamesPackage;
}

int fakeReadFile(CQuorvelConf& config, const CString& path)
{
    sources.otherRecord |= &config != &theApp.config;
    sources.calls.push_back("file:" + path.str());
    const auto found = sources.files.find(path.str());
    return found == sources.files.end() ? CONFIG_NOT_READABLE : found->second;
}

// The loader builds this from SetUp's moduleDir and moduleBaseName: "C:\\Screens" + "\\" + "saver"
// + ".dat".
const std::string DAT_PATH = "C:\\Screens\\saver.dat";

class LoadConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset first, so call lists, file codes and the otherRecord flag from an earlier test
        // never carry over.
        sources = Sources();
        // The fakes stand in for the own-file reader, the registry lookup and the file reader, in
        // that order.
        configReaders = {fakeReadSelf, fakeRegistryPath, fakeReadFile};
        theApp.moduleDir = "C:\\Screens";
        theApp.moduleBaseName = "saver";
    }
    void TearDown() override
    {
        EXPECT_FALSE(sources.otherRecord);
    }

    int load(std::vector<const char*> words)
    {
        CQuorvelCmdInfo info = parse(words);
        return theApp.LoadConfig(info);
    }
    // The messages of the loader's records, in order.
    std::vector<std::string> logged() const
    {
        std::vector<std::string> messages;
        // Only records holding this marker come from the loader; the text after it is the message,
        // so "...\tLoadConfig\tTEST mode" yields "TEST mode".
        const std::string marker = "\tLoadConfig\t";
        for (const std::string& record : log.records()) {
            const size_t at = record.find(marker);
            if (at != std::string::npos)
                messages.push_back(record.substr(at + marker.size()));
        }
        return messages;
    }

    LogCapture log;
};

using Calls = std::vector<std::string>;

// The own file would read fine, yet "/config" with no path fails at once and asks no reader at
// all.
TEST_F(LoadConfigTest, TestRunWithoutPathTriesNoReader)
{
    sources.ownFile = CONFIG_OK;
    EXPECT_EQ(load({"/config"}), CONFIG_NOT_READABLE);
    EXPECT_EQ(sources.calls, Calls{});
    EXPECT_EQ(logged(), Calls{"TEST mode"});
}

class TestRunResultTest : public LoadConfigTest, public ::testing::WithParamInterface<int> {};

// Whatever the named file gives is the result; the other sources, here all readable, are
// never asked.
TEST_P(TestRunResultTest, ReadsOnlyTheNamedFile)
{
    sources.ownFile = CONFIG_OK;
    sources.registryNamesPackage = true;
    // Every other source would read fine here, so a single call in the list shows that the named
    // file alone decides the result.
    sources.files = {{sources.registryPath.str(), CONFIG_OK}, {DAT_PATH, CONFIG_OK}, {"D:\\t\\x.dat", GetParam()}};
    EXPECT_EQ(load({"/config", "D:\\t\\x.dat"}), GetParam());
    EXPECT_EQ(sources.calls, Calls{"file:D:\\t\\x.dat"});
    EXPECT_EQ(logged(), (Calls{"TEST mode", "Path: D:\\t\\x.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Codes, TestRunResultTest, ::testing::Values(0, 2, 3));

TEST_F(LoadConfigTest, OwnFileEndsTheSearch)
{
    sources.ownFile = CONFIG_OK;
    sources.registryNamesPackage = true;
    EXPECT_EQ(load({"/s"}), CONFIG_OK);
    // The own-file reader is called with an empty name, and its success stops the search before
    // the registry is asked.
    EXPECT_EQ(sources.calls, Calls{"self:"});
    EXPECT_EQ(logged(), Calls{"Check self executable: "});
}

class OwnFileFailureTest : public LoadConfigTest, public ::testing::WithParamInterface<int> {};

// The trailer's codes, the empty list's 3 among them, only send the loader on.
TEST_P(OwnFileFailureTest, IsDroppedAndTheNextSourcesAreTried)
{
    sources.ownFile = GetParam();
    sources.files = {{DAT_PATH, CONFIG_OK}};
    EXPECT_EQ(load({"/s"}), CONFIG_OK);
    // After the own file fails, the registry is asked, names no package, and the dat file then
    // supplies the configuration.
    EXPECT_EQ(sources.calls, (Calls{"self:", "registry", "file:" + DAT_PATH}));
}

INSTANTIATE_TEST_SUITE_P(Codes, OwnFileFailureTest, ::testing::Values(3, 7, 8, 9));

TEST_F(LoadConfigTest, RegistryPackageComesBeforeTheDatFile)
{
    sources.registryNamesPackage = true;
    sources.files = {{sources.registryPath.str(), CONFIG_OK}, {DAT_PATH, CONFIG_OK}};
    EXPECT_EQ(load({}), CONFIG_OK);
    EXPECT_EQ(sources.calls, (Calls{"self:", "registry", "file:C:\\Packages\\show.qvx"}));
    EXPECT_EQ(logged(), (Calls{"Check self executable: ", "Check registry"}));
}

class PackageFailureTest : public LoadConfigTest, public ::testing::WithParamInterface<int> {};

TEST_P(PackageFailureTest, FallsBackToTheDatFile)
{
    sources.registryNamesPackage = true;
    sources.files = {{sources.registryPath.str(), GetParam()}, {DAT_PATH, CONFIG_OK}};
    // A failing registry package does not end the search: the dat file is still read and decides
    // the result.
    EXPECT_EQ(load({"/c"}), CONFIG_OK);
    EXPECT_EQ(sources.calls, (Calls{"self:", "registry", "file:C:\\Packages\\show.qvx", "file:" + DAT_PATH}));
}

INSTANTIATE_TEST_SUITE_P(Codes, PackageFailureTest, ::testing::Values(2, 3));

TEST_F(LoadConfigTest, EmptyListInTheDatFileIsNotReadable)
{
    sources.files = {{DAT_PATH, CONFIG_EMPTY_LIST}};
    // The empty-list code that a test run's named file returns unchanged comes back from the dat
    // file as not readable.
    EXPECT_EQ(load({"/s"}), CONFIG_NOT_READABLE);
}

TEST_F(LoadConfigTest, NoSourceLogsTheFourAttemptsInOrder)
{
    // All three readers fail, so four messages are logged, the last being "Config not found.".
    EXPECT_EQ(load({"/p", "0"}), CONFIG_NOT_READABLE);
    EXPECT_EQ(sources.calls, (Calls{"self:", "registry", "file:" + DAT_PATH}));
    EXPECT_EQ(logged(), (Calls{"Check self executable: ", "Check registry",
                               "Check current folder for dat: " + DAT_PATH, "Config not found."}));
}

TEST_F(LoadConfigTest, DatFileIsNamedAfterTheModuleAsReported)
{
    // With an empty folder the name is still joined with a backslash, and the base name keeps its
    // case and dot: "\\MY.SAVER.dat".
    theApp.moduleDir = "";
    theApp.moduleBaseName = "MY.SAVER";
    load({"/s"});
    ASSERT_EQ(sources.calls.size(), 3u);
    EXPECT_EQ(sources.calls.back(), "file:\\MY.SAVER.dat");
}

TEST(ConfigErrorTextTest, CodesNameTheirStrings)
{
    EXPECT_EQ(configErrorStringId(CONFIG_NOT_READABLE), 142u);
    EXPECT_EQ(configErrorStringId(CONFIG_EMPTY_LIST), 143u);
    CString text;
    ASSERT_TRUE(text.LoadString(142));
    EXPECT_EQ(text, "Error: Could not read configuration file.");
    ASSERT_TRUE(text.LoadString(143));
    EXPECT_EQ(text, "Error: Empty web page list provided.");
}

// Atomic because the watcher thread writes it while the thread showing the box reads it through
// fakeClock.
std::atomic<time_t> fakeNow{0};

time_t fakeClock()
{
    return fakeNow;
}

// The first place the box jumps to on the monitor after srand(seed); srand(seed) again.
POINT firstPlace(unsigned seed, const RECT& monitor)
{
    // Scales rand() into the free width left for the box. For a 1920-wide monitor, x is left + r *
    // (1920 - ERROR_BOX_PLACE_WIDTH) / 32767, so r = 16384 lands about halfway.
    std::srand(seed);
    const int x = monitor.left + std::rand() * (monitor.right - monitor.left - ERROR_BOX_PLACE_WIDTH) / 32767;
    const int y = monitor.top + std::rand() * (monitor.bottom - monitor.top - ERROR_BOX_PLACE_HEIGHT) / 32767;
    // Reseeding puts the generator back to where these two draws started, so the box's first jump
    // draws the same two numbers.
    std::srand(seed);
    return {x, y};
}

// Runs `show`, which shows the error box; lets the clock run on once the box is up and
// closes it once it has moved to the place or the limit has passed.
struct BoxSeen {
    bool textShown = false;
    bool moved = false;
};
BoxSeen watchErrorBox(const char* text, POINT place, const std::function<void()>& show)
{
    errorBoxClock = fakeClock;
    // The clock stands still at 1000 until the watcher has read the box's text; the jump to 2000
    // is what lets the box move.
    fakeNow = 1000;
    BoxSeen seen;
    std::thread watcher([&] {
        // If no box appears within 20 s, both flags stay false and the watcher returns without
        // clicking anything.
        HWND box = waitForErrorBox(GetCurrentProcessId(), 20000);
        if (!box)
            return;
        seen.textShown = showsText(box, text);
        fakeNow = 2000;
        seen.moved = waitForPosition(box, place.x, place.y, 5000);
        // Closing the box lets show() return on this thread, so join() can finish.
        clickOk(box);
    });
    show();
    watcher.join();
    return seen;
}

struct ErrorCase {
    const char* name;
    std::vector<const char*> words;
    int namedFileResult;
    const char* text;
};

class StartupErrorBoxTest : public LoadConfigTest, public ::testing::WithParamInterface<ErrorCase> {};

// The start-up shows the code's text and ends; the box moves on the primary monitor.
TEST_P(StartupErrorBoxTest, ShowsTheCodesTextOnThePrimaryMonitor)
{
    const FeatureValuesTurn featureValues;
    // Only this file has a code; for the NoPath case no reader is called at all.
    sources.files = {{"D:\\empty.qvx", GetParam().namedFileResult}};
    MONITORINFO primary = {sizeof primary};
    // The monitor holding (0, 0), or the primary one if none holds it, gives the area the box is
    // expected to move within.
    GetMonitorInfoA(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
    CQuorvelCmdInfo info = parse(GetParam().words);
    const BoxSeen seen = watchErrorBox(GetParam().text, firstPlace(5, primary.rcMonitor),
                                       [&] { EXPECT_FALSE(theApp.PrepareConfiguration(info)); });
    EXPECT_TRUE(seen.textShown);
    EXPECT_TRUE(seen.moved);
    // Every case runs "/config", so the loader's first message is always the test-run one.
    EXPECT_EQ(logged().front(), "TEST mode");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StartupErrorBoxTest,
    ::testing::Values(ErrorCase{"NoPath", {"/config"}, 0, "Error: Could not read configuration file."},
                      ErrorCase{"Unreadable", {"/config", "D:\\empty.qvx"}, 2,
                                "Error: Could not read configuration file."},
                      ErrorCase{"EmptyList", {"/config", "D:\\empty.qvx"}, 3, "Error: Empty web page list provided."}),
    [](const auto& info) { return std::string(info.param.name); });

// The primary is neither the first nor the last monitor the system enumerates: the box
// moves on the primary all the same.
TEST(StartupErrorBoxDesktopTest, MovesOnThePrimaryOfSeveralMonitors)
{
    const RECT primary = {0, 0, 1920, 1080};
    // The primary monitor sits between the other two, one of which lies at negative x, so it is
    // neither the first nor the last entry.
    const FakeDesktop desktop({{{-1280, 0, 0, 1024}, false}, {primary, true}, {{1920, 0, 3200, 1024}, false}});
    const char* const text = "Error: Could not read configuration file.";
    // Calls the error box directly with a code, bypassing the loader.
    const BoxSeen seen = watchErrorBox(text, firstPlace(9, primary), [] { showConfigurationError(CONFIG_NOT_READABLE); });
    EXPECT_TRUE(seen.textShown);
    EXPECT_TRUE(seen.moved);
}

} // namespace
