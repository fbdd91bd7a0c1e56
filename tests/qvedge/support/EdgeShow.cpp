/*
 * Runs a .scr program from a test workspace with /s, optionally with the runtime DLL copied beside
 * it, and watches what it does. The constructor writes a knob file and points the child at it and
 * at a journal file through environment variables it inherits. The runtime appends one
 * tab-separated line per call to the journal, and journal() parses the complete lines into
 * JournalCall values that helpers such as findCall and shownViewCount search. The wait helpers
 * poll every POLL_MS until a condition, the program's end or a time limit. Windows are found by
 * class across all of the process's top-level windows and their descendants.
 */
#include "tests/qvedge/support/EdgeShow.h"

#include "tests/qvedge/support/FileText.h"
#include "tests/qvedge/support/ProgramRun.h"

#include <algorithm>

namespace {

constexpr DWORD POLL_MS = 20;
const char* const RUNTIME_FILE = "QuorvelRuntime.dll";

// Line format: who, then method, then name=value fields, separated by tabs.
// "view\tput_IsVisible\tvalue=1" gives who "view", method "put_IsVisible" and one field value=1. A
// field without '=' keeps its whole text as the name and gets an empty value.
JournalCall parseLine(const std::string& line)
{
    JournalCall call;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        parts.push_back(line.substr(start, tab - start));
    parts.push_back(line.substr(start));
    call.who = parts[0];
    if (parts.size() > 1)
        call.method = parts[1];
    for (size_t i = 2; i < parts.size(); ++i) {
        const size_t equals = parts[i].find('=');
        call.fields.emplace_back(parts[i].substr(0, equals),
                                 equals == std::string::npos ? std::string() : parts[i].substr(equals + 1));
    }
    return call;
}

bool isDialog(HWND window)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    // "#32770" is the Windows dialog class. An owned dialog is excluded, so only a top-level,
    // unowned dialog counts. Longer class names are cut off by the 16-byte buffer and so never
    // match.
    return std::string(className) == "#32770" && !GetWindow(window, GW_OWNER);
}

// Passed through the LPARAM of the enumeration callbacks; className points to the caller's string,
// which outlives the search.
struct ClassSearch {
    DWORD processId;
    const std::string* className;
    std::vector<HWND> found;
};

BOOL CALLBACK searchChild(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<ClassSearch*>(param);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (*search->className == className && IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

// The top-level window itself is tested before its descendants, which EnumChildWindows walks at
// every depth. Returning TRUE keeps the enumeration going over all windows.
BOOL CALLBACK searchTopLevel(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<ClassSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId) {
        searchChild(window, param);
        EnumChildWindows(window, searchChild, param);
    }
    return TRUE;
}

} // namespace

// Returns the first field with that name. A missing field gives an empty string, the same as an
// empty value.
std::string JournalCall::field(const std::string& name) const
{
    for (const auto& f : fields)
        if (f.first == name)
            return f.second;
    return std::string();
}

bool JournalCall::is(const std::string& wanted, const std::string& name, const std::string& value) const
{
    // An empty name matches on the method alone.
    return method == wanted && (name.empty() || field(name) == value);
}

Journal callsOf(const Journal& journal, const std::string& method)
{
    Journal calls;
    for (const JournalCall& call : journal)
        if (call.method == method)
            calls.push_back(call);
    return calls;
}

// Starting at from lets a caller look for the next call after an earlier match; returns -1 when
// there is none.
int findCall(const Journal& journal, size_t from, const std::string& method, const std::string& name,
             const std::string& value)
{
    for (size_t i = from; i < journal.size(); ++i)
        if (journal[i].is(method, name, value))
            return static_cast<int>(i);
    return -1;
}

bool showsAView(const Journal& journal)
{
    return findCall(journal, 0, "put_IsVisible", "value", "1") >= 0;
}

size_t shownViewCount(const Journal& journal)
{
    return static_cast<size_t>(std::count_if(journal.begin(), journal.end(), [](const JournalCall& call) {
        return call.is("put_IsVisible", "value", "1");
    }));
}

std::string describeJournal(const Journal& journal)
{
    std::string text;
    for (const JournalCall& call : journal) {
        text += "\n  " + call.who + " " + call.method;
        for (const auto& field : call.fields)
            text += " " + field.first + "=" + field.second.substr(0, 80);
    }
    return text;
}

std::string showDocument(const ShowConfig& config)
{
    // The values are inserted as given, with no XML escaping, and lines end with CRLF.
    std::string text = "<configuration>\r\n<mode value=\"" + std::to_string(config.mode) + "\"/>\r\n";
    if (!config.selectedFolder.empty())
        text += "<SelectedFolder path=\"" + config.selectedFolder + "\"/>\r\n";
    text += "<exitCondition>";
    for (const std::string& condition : config.exitConditions)
        text += "<condition value=\"" + condition + "\"/>";
    text += "</exitCondition>\r\n<MultiMonitorMode value=\"" + config.monitorMode + "\"/>\r\n<urlList>";
    for (const std::string& address : config.addresses)
        text += "<url adr=\"" + address + "\"/>";
    text += "</urlList>\r\n<random value=\"" + std::string(config.random ? "1" : "0") + "\"/>\r\n<timeOut value=\"" +
            std::to_string(config.timeOut) + "\"/>\r\n";
    if (!config.footerTitle.empty())
        text += "<footer title=\"" + config.footerTitle + "\" href=\"https://footer.example/\"/>\r\n";
    return text + "<author value=\"Edge show test\"/>\r\n</configuration>\r\n";
}

EdgeShow::EdgeShow(const std::string& knobs, bool withRuntime)
{
    // The process id in the file name keeps separate test processes from sharing a program file.
    programFile = "edge-show-" + std::to_string(GetCurrentProcessId()) + ".scr";
    knobFile = workspace.document("knobs.txt", knobs);
    journalFile = workspace.path("journal.txt");
    // An old journal is deleted so that lines from an earlier run are never read as this run's.
    DeleteFileA(journalFile.c_str());
    if (withRuntime)
        CopyFileA(windowsPath(QV_TEST_PROVIDER_DLL).c_str(), workspace.path(RUNTIME_FILE).c_str(), FALSE);
    // The copy inherits them; the runtime reads them when the first view asks for it.
    SetEnvironmentVariableA("QV_RUNTIME_KNOBS", knobFile.c_str());
    SetEnvironmentVariableA("QV_RUNTIME_JOURNAL", journalFile.c_str());
}

EdgeShow::~EdgeShow()
{
    // The run ends (by its handle, when it is still running) before its files go.
    run.reset();
    // Passing nullptr removes the variables, so a later run started from this process does not
    // inherit this show's paths.
    SetEnvironmentVariableA("QV_RUNTIME_KNOBS", nullptr);
    SetEnvironmentVariableA("QV_RUNTIME_JOURNAL", nullptr);
}

bool EdgeShow::start(const ShowConfig& config, ShowStart how, const std::string& extraWords)
{
    std::string program;
    std::string arguments;
    // The self-contained form carries its document inside the program and needs only /s. The other
    // form runs a plain copy and passes the packaged document with /config.
    if (how == ShowStart::SelfContained) {
        program = workspace.selfContained(programFile, showDocument(config));
        arguments = "/s";
    } else {
        const std::string package = workspace.package("show.qvx", showDocument(config));
        if (package.empty())
            return false;
        program = workspace.plainCopy(programFile);
        arguments = "/s /config " + quoted(package);
    }
    if (program.empty())
        return false;
    if (!extraWords.empty())
        arguments += " " + extraWords;
    run = std::make_unique<CleanRun>(arguments, program);
    return run->program.started;
}

Journal EdgeShow::journal() const
{
    const std::string text = fileText(journalFile);
    Journal calls;
    size_t start = 0;
    // A line is complete with its line end; a last one without it is still being written.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        calls.push_back(parseLine(text.substr(start, end - start)));
    return calls;
}

bool EdgeShow::waitForJournal(const std::function<bool(const Journal&)>& done, DWORD limitMs) const
{
    // ended is read before the journal, so lines written just before the program ended are still
    // checked once before giving up. After the time limit the condition gets one last check.
    for (DWORD begin = GetTickCount(); GetTickCount() - begin < limitMs;) {
        const bool ended = !running();
        if (done(journal()))
            return true;
        if (ended)
            return false;
        Sleep(POLL_MS);
    }
    return done(journal());
}

HWND EdgeShow::waitForDialog(DWORD limitMs) const
{
    // Polling stops early once the program has ended, since no dialog can appear after that.
    for (DWORD begin = GetTickCount(); GetTickCount() - begin < limitMs && running(); Sleep(POLL_MS)) {
        if (HWND dialog = findShownWindow(processId(), isDialog))
            return dialog;
    }
    return nullptr;
}

bool EdgeShow::waitForEnd(DWORD limitMs) const
{
    return run && run->program.waitForEnd(limitMs);
}

bool EdgeShow::running() const
{
    // waitForEnd(0) checks without waiting, so running() is true only for a started program that
    // has not yet ended.
    return run && run->program.started && !run->program.waitForEnd(0);
}

DWORD EdgeShow::exitCode() const
{
    // With no run there is no exit code, so STILL_ACTIVE is returned.
    return run ? run->program.exitCode() : STILL_ACTIVE;
}

DWORD EdgeShow::processId() const
{
    return run ? run->program.info.dwProcessId : 0;
}

bool EdgeShow::close() const
{
    // WM_CLOSE is posted to the program's top-level dialog once one appears; it fails when none
    // shows before the wait ends.
    HWND dialog = waitForDialog();
    return dialog && PostMessageA(dialog, WM_CLOSE, 0, 0);
}

bool closesCleanly(const EdgeShow& show)
{
    // A program that has already ended is not sent a close, but it must still have exited with
    // code 0.
    if (show.running() && !show.close())
        return false;
    return show.waitForEnd() && show.exitCode() == 0;
}

std::vector<HWND> visibleWindowsOfClass(DWORD processId, const std::string& className)
{
    ClassSearch search{processId, &className, {}};
    EnumWindows(searchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND findVisibleWindowOfClass(DWORD processId, const std::string& className)
{
    const std::vector<HWND> found = visibleWindowsOfClass(processId, className);
    // The first match in the enumeration order is returned.
    return found.empty() ? nullptr : found.front();
}
