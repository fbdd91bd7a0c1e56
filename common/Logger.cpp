/*
 * Writes diagnostic records to a chain of streams: insert starts at a logger's stream() and
 * follows nextStream() until it yields null. A File_Logger therefore writes each item to its file
 * and then to std::clog, and a plain Console_Logger writes to std::clog alone. A record is
 * beginRecord (the time stamp), then the items, then endRecord (a newline and a flush). The flags
 * value FLAGS_OFF, compared for equality, turns every step off. The file is closed and reopened at
 * its next write once the stamped day differs from its day of opening.
 */
#include "common/Logger.h"

#include <iostream>

namespace logging {

namespace {

std::time_t systemTime()
{
    return std::time(nullptr);
}

std::tm localTime(std::time_t t)
{
    std::tm local{};
    localtime_s(&local, &t);
    return local;
}

// The run-time's strftime knows neither %F nor %T; this is the same text.
constexpr const char* TIME_STAMP_FORMAT = "%Y-%m-%d %H:%M:%S";

template <class Value>
Console_Logger& insert(Console_Logger& logger, const Value& value)
{
    // A logger that is off writes nothing at all, not even to the null stream.
    if (logger.flags == FLAGS_OFF)
        return logger;
    std::ostream* s = &logger.stream();
    Console_Logger* walker = &logger;
    do {
        // The tab goes before the item on every stream of the chain, not only the first.
        if (logger.flags & FLAG_TAB_ITEMS)
            *s << '\t';
        *s << value;
        // The walker, not the first logger, is asked each time, because a chained File_Logger
        // hands back the logger that owns the next stream. Trace for a File_Logger: the file, then
        // std::clog, then null, which ends the loop.
        walker = &walker->nextStream(s);
    } while (s);
    // Every item clears the record-begun bit; stampTime sets it again after its own writes.
    logger.flags &= ~FLAG_RECORD_BEGUN;
    return logger;
}

} // namespace

Clock timeNow = systemTime;
std::uint8_t currentDay = 0;

Null_Buff nullBuff;
std::ostream nullStream(&nullBuff);

Console_Logger::Console_Logger(int flags)
    : flags(flags), console(&std::clog)
{
}

Console_Logger& Console_Logger::flush()
{
    stream().flush();
    // Clearing bits 1 and 4 means flags can no longer equal FLAGS_OFF (6) after a flush.
    flags &= ~FLAGS_CLEARED_BY_FLUSH;
    return *this;
}

bool Console_Logger::open()
{
    // A console logger has no file to open.
    return false;
}

std::ostream& Console_Logger::stream()
{
    return flags == FLAGS_OFF ? nullStream : *console;
}

Console_Logger& Console_Logger::nextStream(std::ostream*& s)
{
    // The console is the chain's last stream: from any other stream the walk moves to it, and from
    // it the walk ends.
    s = s == console ? nullptr : console;
    return *this;
}

Console_Logger& Console_Logger::logTime()
{
    stampTime();
    return *this;
}

void Console_Logger::stampTime()
{
    // The shared day is updated first, so the next open() compares the file's day of opening with
    // this stamp.
    const std::tm local = localTime(timeNow());
    currentDay = static_cast<std::uint8_t>(local.tm_mday);
    *this << std::put_time(&local, TIME_STAMP_FORMAT) << "\t";
    // Set after the writes above, because each of them clears it.
    flags |= FLAG_RECORD_BEGUN;
}

LogFileName::LogFileName(const std::filesystem::path& basePath)
    : name(basePath.filename().string()), path(basePath)
{
    // Example: base C:/Docs/qvEdge keeps name "qvEdge" and gets the path C:/Docs/qvEdge.log.
    if (!path.has_extension())
        path += ".log";
}

std::string LogFileName::filePath()
{
    // A path formed before any stamp takes today's day, so the first open() does not close the
    // file at once.
    if (currentDay == 0)
        currentDay = static_cast<std::uint8_t>(localTime(timeNow()).tm_mday);
    day = currentDay;
    std::filesystem::path extension = path.extension();
    // Rebuilt from the parent and the stored name on each call, so repeated calls give the same
    // path: C:/Docs/qvEdge.log becomes C:/Docs/Screen saver qvEdge.log.
    path = path.parent_path() / ("Screen saver " + name);
    path += extension;
    return path.string();
}

template <class MixIn>
File_Logger<MixIn>::File_Logger(const std::filesystem::path& basePath, int flags)
    : MixIn(flags), logFileName(basePath), chained(this)
{
    this->console->flush();
    std::ostream& announce = this->flags == FLAGS_OFF ? nullStream : *this->console;
    announce << "\nFile_Logger: " << logFileName.name << std::endl;
}

template <class MixIn>
Console_Logger& File_Logger<MixIn>::flush()
{
    // A chained logger other than this one is flushed before this one's own streams.
    if (chained != this)
        chained->flush();
    // stream() may open the file, so this flush can create it.
    stream().flush();
    this->flags &= ~FLAGS_CLEARED_BY_FLUSH;
    file.flush();
    return *this;
}

template <class MixIn>
bool File_Logger<MixIn>::open()
{
    // The path holds no day, so a new day closes the file and reopens the same path in append
    // mode.
    if (logFileName.day != currentDay)
        file.close();
    if (!file.is_open()) {
        // Opened through the wide path; the run-time shares the file for reading and
        // writing by others.
        logFileName.filePath();
        file.open(logFileName.path, std::ios::out | std::ios::app);
    }
    return file.good();
}

template <class MixIn>
std::ostream& File_Logger<MixIn>::stream()
{
    // A disabled or unopenable file leaves the console as the first stream, and nextStream then
    // ends the walk after it.
    if (!(this->flags & FLAG_FILE_DISABLED) && open())
        return file;
    return *this->console;
}

template <class MixIn>
Console_Logger& File_Logger<MixIn>::nextStream(std::ostream*& s)
{
    if (chained == this)
        return MixIn::nextStream(s);
    s = &chained->stream();
    return *chained;
}

template <class MixIn>
Console_Logger& File_Logger<MixIn>::logTime()
{
    std::ostream* s = &stream();
    // The walk starts at the second stream, so only the streams after the first get the logger's
    // name as a prefix.
    Console_Logger* walker = &nextStream(s);
    while (s) {
        *s << logFileName.name << " ";
        walker = &walker->nextStream(s);
    }
    this->stampTime();
    return *this;
}

template class File_Logger<Console_Logger>;

Console_Logger& getFileLogger()
{
    // logFilePath is read at this first call only; later changes to it are not seen.
    static File_Logger<Console_Logger> logger{std::filesystem::path(logFilePath)};
    return logger;
}

Console_Logger& operator<<(Console_Logger& logger, const char* text) { return insert(logger, text); }
Console_Logger& operator<<(Console_Logger& logger, char* text) { return insert(logger, text); }
Console_Logger& operator<<(Console_Logger& logger, std::string text) { return insert(logger, text); }
Console_Logger& operator<<(Console_Logger& logger, CString text) { return insert(logger, text.GetString()); }
Console_Logger& operator<<(Console_Logger& logger, int value) { return insert(logger, value); }
Console_Logger& operator<<(Console_Logger& logger, unsigned value) { return insert(logger, value); }
Console_Logger& operator<<(Console_Logger& logger, long value) { return insert(logger, value); }
Console_Logger& operator<<(Console_Logger& logger, const PutTime& time) { return insert(logger, time); }

const char* sourceFileName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        // Example: "src\app/Main.cpp" gives "Main.cpp".
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    return name;
}

std::string recordPrefix(const char* path, int line, const char* function)
{
    // Example: ("x/Main.cpp", 42, "f") gives "Main.cpp\t42\tf\t".
    return std::string(sourceFileName(path)) + "\t" + std::to_string(line) + "\t" + function + "\t";
}

std::recursive_mutex& recordMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

Console_Logger& beginRecord(Console_Logger& logger)
{
    if (logger.flags != FLAGS_OFF)
        logger.logTime();
    return logger;
}

void endRecord(Console_Logger& logger)
{
    if (logger.flags == FLAGS_OFF)
        return;
    // Only FLAG_KEPT survives: 56 (32|16|8) becomes 32, so the next record starts with tabs off
    // and the file enabled.
    logger.flags &= FLAG_KEPT;
    logger << "\n";
    logger.flush();
}

} // namespace logging
