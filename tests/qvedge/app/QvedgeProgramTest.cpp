// Runs the built qvedge.scr itself under Wine.
#include "framework/Win.h"
#include "tests/qvedge/support/FileText.h"
#include "tests/qvedge/support/ProgramRun.h"
#include "tests/qvedge/support/ProgramWorkspace.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

TEST(QvedgeProgramTest, EngineWordAloneShowsNothingAndEnds)
{
    Program program("/engine");
    ASSERT_TRUE(program.started) << programPath();
    bool shown = false;
    ASSERT_TRUE(waitPumping(program, PROGRAM_TIME_LIMIT_MS, &shown));
    EXPECT_EQ(program.exitCode(), 0u);
    EXPECT_FALSE(shown);
}

bool isDialog(HWND window)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return std::string(className) == "#32770";
}

// Linux counts a process's processor time in ticks of 10 ms (USER_HZ).
constexpr ULONGLONG LINUX_TICK_MS = 10;

// User and system ticks from a Linux /proc/<pid>/stat text: its 14th and 15th fields,
// counted after the name, which may hold spaces, in parentheses.
ULONGLONG statTicks(const std::string& stat)
{
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int skipped = 0; skipped < 11; ++skipped)
        fields >> field;
    ULONGLONG user = 0, system = 0;
    fields >> user >> system;
    return user + system;
}

// Under Wine a child's GetProcessTimes reads 0; its process is a Linux one, seen as Z:\proc,
// whose command line starts with the program's Windows path. Its time from there; none
// where there is no Z:\proc (Windows) or no such process.
std::optional<ULONGLONG> linuxProcessCpuMs(const std::string& path)
{
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string stat;
    do {
        const std::string folder = std::string("Z:\\proc\\") + entry.cFileName;
        // Its words end in NULs: the first is the program's path.
        const std::string commandLine = fileText(folder + "\\cmdline");
        if (_stricmp(commandLine.c_str(), path.c_str()) == 0)
            stat = fileText(folder + "\\stat");
    } while (stat.empty() && FindNextFileA(search, &entry));
    FindClose(search);
    if (stat.empty())
        return std::nullopt;
    return statTicks(stat) * LINUX_TICK_MS;
}

ULONGLONG processCpuMs(const Program& program, const std::string& path)
{
    if (const std::optional<ULONGLONG> linuxMs = linuxProcessCpuMs(path))
        return *linuxMs;
    FILETIME created, exited, kernel, user;
    GetProcessTimes(program.info.hProcess, &created, &exited, &kernel, &user);
    auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (ticks(kernel) + ticks(user)) / 10000;
}

bool underWine()
{
    return GetFileAttributesA("Z:\\proc\\self") != INVALID_FILE_ATTRIBUTES;
}

// The bundled sample configuration document.
std::string sampleDocument()
{
    return fileText(windowsPath(QV_SAMPLE_XML));
}

// Test runs ("config"), so that other tests' windows taking the activation away during
// the grace period do not end the show. The engine report reads no configuration; the
// sample show reads the bundled sample. Either show creates its dialog, idles in its loop
// without taking processor time and ends when the dialog is asked to close.
class ShowRunTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShowRunTest, IdlesAndEndsOnClose)
{
    ProgramWorkspace workspace;
    std::string arguments = "/engine /config /s";
    if (std::string(GetParam()) == "SampleShow") {
        const std::string sample = workspace.package("sample.qvx", sampleDocument());
        ASSERT_FALSE(sample.empty());
        arguments = "/config " + quoted(sample);
    }
    // A copy in the test's own folder, so that its process is known by its path alone.
    const std::string copy = workspace.plainCopy("qvedge.scr");
    ASSERT_FALSE(copy.empty());
    Program program(arguments, copy);
    ASSERT_TRUE(program.started);
    HWND dialog = nullptr;
    for (DWORD start = GetTickCount(); !dialog && GetTickCount() - start < PROGRAM_TIME_LIMIT_MS;) {
        waitPumping(program, 50);
        dialog = findShownWindow(program.info.dwProcessId, isDialog);
    }
    ASSERT_NE(dialog, nullptr);

    waitPumping(program, 500);
    // Else the reading below would be the 0 Wine gives for a child.
    ASSERT_TRUE(!underWine() || linuxProcessCpuMs(copy)) << "no process of " << copy << " in Z:\\proc";
    const ULONGLONG cpuBefore = processCpuMs(program, copy);
    ASSERT_FALSE(waitPumping(program, 1500)) << "the show ended by itself";
    // An idle show takes a tick or two of the 1.5 s; a loop that spun would take about all
    // of it, and one that polled the queue, measured under Wine, a fifth or more (the rest
    // of a poll's cost lands in wineserver).
    EXPECT_LT(processCpuMs(program, copy) - cpuBefore, 150u);

    PostMessageA(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitPumping(program, PROGRAM_TIME_LIMIT_MS));
    EXPECT_EQ(program.exitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Shows, ShowRunTest, ::testing::Values("EngineReport", "SampleShow"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
