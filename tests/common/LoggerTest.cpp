/*
 * Tests of the logging library, run against a clock and console that each case controls. The
 * fixture points std::clog at a string stream, fixes the logger's clock hook to the global
 * fakeNow, and clears logging::currentDay, then restores the real console afterwards. Each case
 * writes records through a File_Logger over a Console_Logger, or through a Console_Logger alone,
 * and compares the log file in a per-process temporary folder and the captured console text with
 * the exact expected bytes. A record reads date and time, source file name, line, function and
 * message, separated by tabs. Parameterized cases cover the log file name built from a base path
 * and the source file name cut from a path.
 */
#include "common/Logger.h"
#include "framework/Win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The start-up defines it in the program.
std::string logFilePath;

namespace fs = std::filesystem;

namespace {

// The time the fixture's clock hook returns; a case assigns it again between records to move the
// clock, for example across midnight.
std::time_t fakeNow = 0;

// Builds the instant from local calendar fields, so the logger's local-time stamp prints back the
// same fields in any time zone.
std::time_t localTimeOf(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    // tm counts years from 1900 and months from 0: 2026-12 becomes 126 and 11.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide whether daylight saving applies, so the hour is not shifted by one.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Binary mode keeps the CR LF that text-mode writes produce, so the comparisons see them.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per process id, so test processes running side by side do not remove each
        // other's files; remove_all first clears what an earlier run left behind.
        folder = fs::temp_directory_path() / ("qvlog-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Saves the real buffer so that TearDown can put it back before `console` is destroyed.
        savedConsole = std::clog.rdbuf(console.rdbuf());
        fakeNow = localTimeOf(2026, 12, 9, 8, 49, 38);
        // A lambda without captures that reads the global, so a case moves the clock just by
        // assigning fakeNow.
        logging::timeNow = [] { return fakeNow; };
        // Zero means no day stamped yet; cases check it to see whether a record took the time.
        logging::currentDay = 0;
    }

    void TearDown() override
    {
        std::clog.rdbuf(savedConsole);
        fs::remove_all(folder);
    }

    // Counts only the folder's direct entries, not those of subfolders.
    std::size_t filesInFolder() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    fs::path folder;
    std::ostringstream console;
    std::streambuf* savedConsole = nullptr;
};

TEST_F(LoggerTest, ProgramLoggerIsOffAndWritesNothing)
{
    // The program-wide logger is set to FLAGS_OFF; setting the path must not be enough to make it
    // write anything.
    logFilePath = (folder / "qvedge").string();
    QVLOG("qvEdge started " << 5 << std::string("x") << CString("y") << -1L);

    EXPECT_EQ(logging::getFileLogger().flags, logging::FLAGS_OFF);
    EXPECT_EQ(filesInFolder(), 0u);
    EXPECT_EQ(console.str(), "");
    // Off takes no time stamp.
    EXPECT_EQ(logging::currentDay, 0);
}

TEST_F(LoggerTest, RecordGoesToFileAndWithNameToConsole)
{
    logging::File_Logger<logging::Console_Logger> logger(folder / "qvedge", 0);
    // The record carries the line of the logging macro call, which is the next line.
    const int line = __LINE__ + 1;
    QVLOG_TO(logger, "InitInstance", "qvEdge started " << 7);

    const std::string record = "2026-12-09 08:49:38\tLoggerTest.cpp\t" + std::to_string(line) +
                               "\tInitInstance\tqvEdge started 7";
    // The file is written in text mode, so its line feeds become CR LF.
    EXPECT_EQ(readFile(folder / "Screen saver qvedge.log"), record + "\r\n");
    // Its first record makes the console logger print a header with the name, and then the record
    // prefixed with "qvedge ".
    EXPECT_EQ(console.str(), "\nFile_Logger: qvedge\nqvedge " + record + "\n");
    EXPECT_EQ(filesInFolder(), 1u);
}

// The input hooks log from a thread of their own while the user-interface thread logs too:
// each record comes out whole, on a line of its own.
TEST_F(LoggerTest, RecordsOfTwoThreadsStayWhole)
{
    logging::File_Logger<logging::Console_Logger> logger(folder / "qvedge", 0);
    constexpr int recordsEach = 500;
    // The macro call sits three lines below, inside the lambda, and both threads log from it.
    const int line = __LINE__ + 3;
    auto write = [&](const char* who) {
        for (int i = 0; i < recordsEach; ++i)
            QVLOG_TO(logger, "worker", who << " record " << i << " of " << recordsEach);
    };
    std::thread first(write, "first");
    std::thread second(write, "second");
    first.join();
    second.join();

    // getline splits at LF, so each line keeps the CR of its text-mode CR LF; that is why the
    // expected message ends in "\r".
    std::istringstream lines(readFile(folder / "Screen saver qvedge.log"));
    // The next index expected from each thread; the checks below require each thread's records
    // whole and in its own order, whatever the interleaving.
    std::vector<int> next(2, 0);
    std::string text;
    while (std::getline(lines, text)) {
        const std::string prefix = "2026-12-09 08:49:38\tLoggerTest.cpp\t" + std::to_string(line) + "\tworker\t";
        ASSERT_EQ(prefix, text.substr(0, prefix.size())) << text;
        const std::string message = text.substr(prefix.size());
        const int who = message.rfind("first", 0) == 0 ? 0 : 1;
        EXPECT_EQ((who == 0 ? "first" : "second") + std::string(" record ") + std::to_string(next[who]) + " of " +
                      std::to_string(recordsEach) + "\r",
                  message);
        ++next[who];
    }
    // Both counts at 500 mean that no record was lost or merged into another line.
    EXPECT_EQ((std::vector<int>{recordsEach, recordsEach}), next);
}

TEST_F(LoggerTest, FunctionNameIsTheEnclosingFunction)
{
    logging::File_Logger<logging::Console_Logger> logger(folder / "qvedge", 0);
    // Inside a TEST_F body, __func__ names the method gtest generates, TestBody.
    QVLOG_TO(logger, __func__, "x");
    EXPECT_NE(readFile(folder / "Screen saver qvedge.log").find("\tTestBody\tx\r\n"), std::string::npos);
}

TEST_F(LoggerTest, RecordsAppendToAnExistingFile)
{
    // The default text-mode ofstream writes "earlier\r\n"; finding it still at the start shows
    // that the logger appends rather than truncating.
    std::ofstream(folder / "Screen saver qvedge.log") << "earlier\n";
    logging::File_Logger<logging::Console_Logger> logger(folder / "qvedge", 0);
    QVLOG_TO(logger, "f", "later");
    const std::string text = readFile(folder / "Screen saver qvedge.log");
    EXPECT_EQ(text.rfind("earlier\r\n2026-12-09 08:49:38\t", 0), 0u) << text;
}

TEST_F(LoggerTest, TabFlagSeparatesItemsOfOneRecordAndOnlyBit32OutlivesItsEnd)
{
    logging::File_Logger<logging::Console_Logger> logger(folder / "qvedge",
                                                         logging::FLAG_TAB_ITEMS | logging::FLAG_KEPT);
    const int line = __LINE__ + 1;
    QVLOG_TO(logger, "f", "a" << 1);
    QVLOG_TO(logger, "f", "b" << 2);

    // With FLAG_TAB_ITEMS, the first record's items get extra tabs; the second record has the
    // plain form, and the flags left afterwards are FLAG_KEPT alone.
    const std::string first = "\t2026-12-09 08:49:38\t\t\tLoggerTest.cpp\t" + std::to_string(line) + "\tf\t\ta\t1\r\n";
    const std::string second = "2026-12-09 08:49:38\tLoggerTest.cpp\t" + std::to_string(line + 1) + "\tf\tb2\r\n";
    EXPECT_EQ(readFile(folder / "Screen saver qvedge.log"), first + second);
    EXPECT_EQ(logger.flags, logging::FLAG_KEPT);
}

TEST_F(LoggerTest, DayChangeReopensTheSameFileAndKeepsEarlierRecords)
{
    // Set before the logger is made, so its first record stamps day 9.
    fakeNow = localTimeOf(2026, 12, 9, 23, 59, 59);
    logging::File_Logger<logging::Console_Logger> logger(folder / "qvedge", 0);
    QVLOG_TO(logger, "f", "before midnight");
    EXPECT_EQ(logger.fileName().day, 9);

    fakeNow = localTimeOf(2026, 12, 10, 0, 0, 1);
    QVLOG_TO(logger, "f", "after midnight");

    // The day moved to 10, but the name has no date in it: the same file is reopened and both
    // records sit in it.
    EXPECT_EQ(logger.fileName().day, 10);
    const std::string text = readFile(folder / "Screen saver qvedge.log");
    EXPECT_NE(text.find("2026-12-09 23:59:59\tLoggerTest.cpp"), std::string::npos) << text;
    EXPECT_NE(text.find("before midnight\r\n2026-12-10 00:00:01\t"), std::string::npos) << text;
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(LoggerTest, UnopenableFileSendsRecordsToConsoleOnlyWithoutName)
{
    // The missing folder is never created; records then reach only the console, without the
    // "qvedge " name in front.
    logging::File_Logger<logging::Console_Logger> logger(folder / "missing" / "qvedge", 0);
    QVLOG_TO(logger, "f", "one");
    QVLOG_TO(logger, "f", "two");

    EXPECT_FALSE(fs::exists(folder / "missing"));
    // Skips the header line printed before the first record.
    const std::string records = console.str().substr(std::string("\nFile_Logger: qvedge\n").size());
    EXPECT_EQ(records.rfind("2026-12-09 08:49:38\tLoggerTest.cpp\t", 0), 0u) << records;
    EXPECT_EQ(records.find("qvedge "), std::string::npos);
    EXPECT_NE(records.find("\tf\tone\n2026-12-09 08:49:38\t"), std::string::npos) << records;
}

TEST_F(LoggerTest, DisabledFileWritesToConsoleOnly)
{
    logging::File_Logger<logging::Console_Logger> logger(folder / "qvedge", logging::FLAG_FILE_DISABLED);
    QVLOG_TO(logger, "f", "one");
    EXPECT_NE(console.str().find("\n2026-12-09 08:49:38\tLoggerTest.cpp\t"), std::string::npos);
    EXPECT_NE(console.str().find("\tf\tone"), std::string::npos);
    // Only the record's items are kept from the file: its end clears every bit but 32.
    EXPECT_EQ(readFile(folder / "Screen saver qvedge.log").find("one"), std::string::npos);
}

TEST_F(LoggerTest, InsertsEveryValueKind)
{
    // Inserting with << directly, outside a record, adds no time stamp and no separators.
    logging::File_Logger<logging::Console_Logger> logger(folder / "qvedge", logging::FLAG_FILE_DISABLED);
    char mutableText[] = "m";
    const long status = static_cast<long>(0x80004005);
    // std::string keeps its embedded NUL, CString shows only "u", and the long 0x80004005 prints
    // as the signed -2147467259.
    logger << "c" << mutableText << std::string("s\0t", 3) << CString("u\0v", 3) << -12 << 4294967295u << status;
    EXPECT_EQ(console.str(), "\nFile_Logger: qvedge\n" + std::string("cms\0tu", 6) + "-124294967295-2147467259");
}

TEST_F(LoggerTest, ConsoleLoggerStampsTimeWithoutName)
{
    // Without a File_Logger there is no header and no name in front, but the stamp still records
    // the day.
    logging::Console_Logger logger(0);
    QVLOG_TO(logger, "f", "x");
    EXPECT_EQ(console.str().rfind("2026-12-09 08:49:38\tLoggerTest.cpp\t", 0), 0u) << console.str();
    EXPECT_EQ(logging::currentDay, 9);
}

struct FileNameCase {
    const char* basePath;
    const char* name;
    const char* filePath;
};

class LogFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(LogFileNameTest, PrefixesScreenSaverAndKeepsOrAddsExtension)
{
    // LogFileName leaves its day at 0 until filePath() is asked for, and then takes this value.
    logging::currentDay = 17;
    logging::LogFileName fileName{fs::path(GetParam().basePath)};
    EXPECT_EQ(fileName.name, GetParam().name);
    EXPECT_EQ(fileName.day, 0);
    EXPECT_EQ(fileName.filePath(), GetParam().filePath);
    EXPECT_EQ(fileName.day, 17);
    // Asking again gives the same file.
    EXPECT_EQ(fileName.filePath(), GetParam().filePath);
}

// The file name keeps the base path's extension or adds ".log" when there is none: "a.b" becomes
// "Screen saver a.b.b". Cases are named by index because the paths are not valid gtest names.
INSTANTIATE_TEST_SUITE_P(Paths, LogFileNameTest,
                         ::testing::Values(FileNameCase{"C:/Docs/qvedge", "qvedge", "C:/Docs\\Screen saver qvedge.log"},
                                           FileNameCase{"C:/Docs/a.b", "a.b", "C:/Docs\\Screen saver a.b.b"},
                                           FileNameCase{"C:\\Temp\\/my saver", "my saver",
                                                        "C:\\Temp\\Screen saver my saver.log"}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(NullStreamTest, AcceptsEverythingWithoutFailing)
{
    // The null stream must stay good after many insertions, so callers never see a failed state.
    for (int i = 0; i < 10000; ++i)
        logging::nullStream << "discarded text " << i;
    EXPECT_TRUE(logging::nullStream.good());
}

struct SourceCase {
    const char* path;
    const char* name;
};

class SourceFileNameTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceFileNameTest, CutsAfterLastBackslashOrSlash)
{
    // Cuts after the last backslash or slash, whichever comes later; "dir/" leaves an empty name.
    EXPECT_STREQ(logging::sourceFileName(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Paths, SourceFileNameTest,
                         ::testing::Values(SourceCase{"C:\\src\\qvedge\\QuorvelDlg.cpp", "QuorvelDlg.cpp"},
                                           SourceCase{"/work/qvedge/QuorvelEdge.cpp", "QuorvelEdge.cpp"},
                                           SourceCase{"a\\b/c\\d.cpp", "d.cpp"},
                                           SourceCase{"Plain.cpp", "Plain.cpp"},
                                           SourceCase{"dir/", ""}),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
