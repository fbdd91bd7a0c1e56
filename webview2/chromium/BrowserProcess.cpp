/*
 * Launches the headless browser and finds its DevTools endpoint. launchBrowser creates the
 * user-data folder, closes a browser an earlier run left there and deletes the stale
 * DevToolsActivePort. It then starts the executable with fixed switches, the folder's host path
 * and a copy of the environment without DISPLAY. readDevToolsEndpoint reads that file back for the
 * caller to poll. Host paths come from wine_get_unix_file_name when kernel32 exports it; otherwise
 * the Windows path is used as it is.
 */
#include "webview2/chromium/BrowserProcess.h"

#include "webview2/chromium/Browser.h"
#include "webview2/chromium/DevToolsSocket.h"
#include "webview2/common/ProviderText.h"

#include <vector>

namespace {

// The headless shell applies --log-level only with logging switched on: without it every
// missing system service (D-Bus, GPU devices) is reported on the program's error output.
constexpr const wchar_t* BROWSER_SWITCHES = L" --headless --no-sandbox --remote-debugging-port=0"
                                            L" --remote-debugging-address=127.0.0.1"
                                            L" --enable-logging=stderr --log-level=3"
                                            L" --no-first-run --no-default-browser-check";
// The browser draws nothing on a display: it must not look for one.
constexpr const wchar_t* DISPLAY_VARIABLE = L"DISPLAY=";
constexpr DWORD LEFT_BROWSER_POLL_MS = 20;

std::wstring portFile(const std::wstring& folder)
{
    return folder + L"\\" + wide(DEVTOOLS_ACTIVE_PORT_FILE);
}

// A copy of this process's environment without DISPLAY, as CreateProcessW takes it.
std::vector<wchar_t> environmentWithoutDisplay()
{
    std::vector<wchar_t> block;
    LPWCH strings = GetEnvironmentStringsW();
    // When the strings cannot be read, the empty result makes launchBrowser pass null, so the
    // browser inherits this environment unchanged, DISPLAY included.
    if (!strings)
        return block;
    // Each entry is NUL-terminated and the block ends with an empty entry. The '=' is part of the
    // comparison, so "display=:0" is dropped but "DISPLAY_NUM=1" is kept.
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1)
        if (_wcsnicmp(entry, DISPLAY_VARIABLE, wcslen(DISPLAY_VARIABLE)) != 0)
            block.insert(block.end(), entry, entry + wcslen(entry) + 1);
    FreeEnvironmentStringsW(strings);
    // Adds the block's closing NUL after the last entry's own terminator.
    block.push_back(L'\0');
    return block;
}

bool answers(const DevToolsEndpoint& endpoint)
{
    DevToolsSocket probe;
    // Opening succeeds only while something still answers at the endpoint.
    return probe.open(endpoint.port, endpoint.path);
}

// A browser that an earlier run left in the folder would hold it locked for the new one:
// it is closed over its own endpoint, and waited for until nothing answers there any more.
void closeBrowserLeftIn(const std::wstring& userDataFolder)
{
    const auto endpoint = readDevToolsEndpoint(userDataFolder);
    if (!endpoint)
        return;
    const std::shared_ptr<DevToolsConnection> left = DevToolsConnection::open(endpoint->port, endpoint->path);
    if (!left)
        return;
    // The start time is taken before the close is posted, so waitClosed and the polling share one
    // BROWSER_CLOSE_WAIT_MS budget: if waitClosed returns after 1500 ms, polling goes on for at
    // most 500 ms more.
    const DWORD start = GetTickCount();
    left->post("Browser.close");
    left->waitClosed(BROWSER_CLOSE_WAIT_MS);
    while (answers(*endpoint) && GetTickCount() - start < BROWSER_CLOSE_WAIT_MS)
        Sleep(LEFT_BROWSER_POLL_MS);
}

} // namespace

void closeStartedHandles(const PROCESS_INFORMATION& process)
{
    // Both handles are closed only when the process handle really names a process with that id;
    // for a host program under Wine nothing is closed.
    if (!process.hProcess || !process.dwProcessId || GetProcessId(process.hProcess) != process.dwProcessId)
        return;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::optional<std::wstring> browserExecutable()
{
    const DWORD size = GetEnvironmentVariableW(BROWSER_VARIABLE, nullptr, 0);
    // Asked with no buffer, the call returns the size needed including the terminator, so 1 or
    // less means the variable is unset or empty.
    if (size <= 1)
        return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(BROWSER_VARIABLE, &value[0], size);
    // A length at or above size means the value could not be read whole, for instance because it
    // grew between the two calls.
    if (length == 0 || length >= size)
        return std::nullopt;
    value.resize(length);
    return value;
}

std::optional<std::string> hostPathBytes(const std::wstring& windowsPath)
{
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    // Looked up at run time because the export exists only under Wine; a null result means plain
    // Windows.
    const auto toUnix = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return std::nullopt;
    char* unix = toUnix(windowsPath.c_str());
    if (!unix)
        return std::nullopt;
    std::string path = unix;
    // Wine returns the name on the process heap, so it is copied into the string before being
    // freed.
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

std::wstring hostPath(const std::wstring& windowsPath)
{
    const std::optional<std::string> path = hostPathBytes(windowsPath);
    return path ? wide(*path) : windowsPath;
}

std::wstring browserCommandLine(const std::wstring& executable, const std::wstring& userDataFolder,
                                const std::wstring& additionalArguments)
{
    // For executable C:\b\chrome.exe and a folder mapped to /tmp/d this gives "C:\b\chrome.exe"
    // with the switches, then "--user-data-dir=/tmp/d" in quotes, any extra arguments, and
    // about:blank last.
    std::wstring line = L"\"" + executable + L"\"" + BROWSER_SWITCHES + L" \"--user-data-dir=" +
                        hostPath(userDataFolder) + L"\"";
    if (!additionalArguments.empty())
        line += L" " + additionalArguments;
    return line + L" about:blank";
}

HRESULT launchBrowser(const std::wstring& executable, const std::wstring& userDataFolder,
                      const std::wstring& additionalArguments)
{
    // Failure, including when the folder already exists, is not checked.
    CreateDirectoryW(userDataFolder.c_str(), nullptr);
    // This must come before the delete, because closeBrowserLeftIn finds the old browser through
    // the old DevToolsActivePort.
    closeBrowserLeftIn(userDataFolder);
    // A file left by an earlier browser would name a port nobody answers any more.
    DeleteFileW(portFile(userDataFolder).c_str());
    std::wstring line = browserCommandLine(executable, userDataFolder, additionalArguments);
    std::vector<wchar_t> environment = environmentWithoutDisplay();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CREATE_UNICODE_ENVIRONMENT matches the wide-character block, and CREATE_NO_WINDOW keeps a
    // console from appearing.
    if (!CreateProcessW(executable.c_str(), &line[0], nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.empty() ? nullptr : environment.data(),
                        nullptr, &startup, &process))
        return HRESULT_FROM_WIN32(GetLastError());
    // No handle is kept, because the browser is ended over DevTools rather than through its
    // process.
    closeStartedHandles(process);
    return S_OK;
}

std::optional<DevToolsEndpoint> readDevToolsEndpoint(const std::wstring& userDataFolder)
{
    HANDLE file = CreateFileW(portFile(userDataFolder).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    char buffer[512];
    DWORD read = 0;
    // A single read of at most 511 bytes; a file caught half-written is handed to
    // parseDevToolsActivePort as it is, and the caller polls again.
    const BOOL ok = ReadFile(file, buffer, sizeof buffer - 1, &read, nullptr);
    CloseHandle(file);
    if (!ok)
        return std::nullopt;
    return parseDevToolsActivePort(std::string(buffer, read));
}
