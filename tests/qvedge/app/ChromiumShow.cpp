/*
 * Starts a copy of the program with the Chromium-backed runtime beside it and drives it from
 * outside. Members are built in declaration order (workspace, fileName, copy, run), so the copy,
 * the runtime and QV_BROWSER are in place before the preparation writes its files and gives the
 * command line, and only then does CleanRun start the program. contentWindow finds a visible
 * content-class child window among the run's top-level windows. waitForContent polls it while
 * pumping messages. close posts WM_CLOSE to the process's shown window and waits for the end. The
 * destructor closes a program still running and clears QV_BROWSER.
 */
#include "tests/qvedge/app/ChromiumShow.h"

namespace {

constexpr const char* CONTENT_CLASS = "QuorvelChromiumContent";

std::string showDocument(const std::vector<std::string>& pages)
{
    std::string addresses;
    for (const std::string& page : pages) {
        const std::wstring address = chromiumtest::pageAddress(page);
        // Each wide character is converted to a char, which leaves ASCII addresses unchanged.
        addresses += "<url adr=\"" + std::string(address.begin(), address.end()) + "\"/>";
    }
    return "<configuration>\r\n<mode value=\"0\"/>\r\n<exitCondition><condition value=\"keyboard_button\"/>"
           "</exitCondition>\r\n<urlList>" +
           addresses + "</urlList>\r\n<timeOut value=\"60000\"/>\r\n<author value=\"chromium show\"/>\r\n"
                       "</configuration>\r\n";
}

// The program copy beside the runtime, made before the run starts.
std::string preparedCopy(ProgramWorkspace& workspace, const std::string& fileName)
{
    const std::string copy = workspace.plainCopy(fileName);
    CopyFileA(chromiumtest::providerFile().c_str(), workspace.path("QuorvelRuntime.dll").c_str(), FALSE);
    // Set in this process before CleanRun starts the copy; the destructor clears it again.
    SetEnvironmentVariableA("QV_BROWSER", chromiumtest::BROWSER_PATH);
    return copy;
}

struct Found {
    DWORD processId;
    HWND shown = nullptr;
};

BOOL CALLBACK findContent(HWND window, LPARAM data)
{
    auto* found = reinterpret_cast<Found*>(data);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == CONTENT_CLASS && IsWindowVisible(window))
        found->shown = window;
    // Returning FALSE stops the enumeration at the first visible content window.
    return !found->shown;
}

BOOL CALLBACK findInTopLevel(HWND window, LPARAM data)
{
    auto* found = reinterpret_cast<Found*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Only the run's own process is searched, and EnumChildWindows visits every descendant, not
    // just direct children.
    if (process == found->processId)
        EnumChildWindows(window, findContent, data);
    return !found->shown;
}

} // namespace

ChromiumShow::ChromiumShow(const std::string& name, const std::vector<std::string>& pages)
    : ChromiumShow(name, [&pages](ProgramWorkspace& workspace, const std::string& fileName) {
          // The lambda holds `pages` by reference; this is sound because the delegated constructor
          // calls it before this constructor returns.
          return "/config " + quoted(workspace.package(fileName + ".qvx", showDocument(pages)));
      })
{
}

ChromiumShow::ChromiumShow(const std::string& name, const Preparation& prepare)
    : fileName(name), copy(preparedCopy(workspace, name)), run(prepare(workspace, name), copy)
{
}

ChromiumShow::~ChromiumShow()
{
    if (run.program.started && !run.program.waitForEnd(0))
        close();
    SetEnvironmentVariableA("QV_BROWSER", nullptr);
}

bool ChromiumShow::waitForContent()
{
    // Unsigned subtraction of tick counts gives the right elapsed time even when the counter
    // wraps.
    for (DWORD start = GetTickCount(); GetTickCount() - start < PROGRAM_TIME_LIMIT_MS;) {
        if (contentWindow())
            return true;
        // When the pumped wait on the program reports it done, no content window can appear any
        // more, so the result is false.
        if (waitPumping(run.program, 100))
            return false;
    }
    return false;
}

HWND ChromiumShow::contentWindow() const
{
    Found found{run.program.info.dwProcessId};
    EnumWindows(findInTopLevel, reinterpret_cast<LPARAM>(&found));
    return found.shown;
}

bool ChromiumShow::waitForEnd()
{
    return waitPumping(run.program, PROGRAM_TIME_LIMIT_MS);
}

bool ChromiumShow::close()
{
    HWND dialog = findShownWindow(run.program.info.dwProcessId);
    if (dialog)
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    return waitForEnd();
}

std::wstring ChromiumShow::userDataFolder() const
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends the folder with a backslash, so "chromium-deck.scr" gives something like
    // "C:\Temp\chromium-deck.scr".
    const std::string folder = temp + fileName;
    return std::wstring(folder.begin(), folder.end());
}
