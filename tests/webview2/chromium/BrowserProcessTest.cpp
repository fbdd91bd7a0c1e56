#include "tests/webview2/chromium/LocalPages.h"
#include "webview2/chromium/BrowserProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

using namespace chromiumtest;

namespace {

// A program of the host that ends at once.
constexpr const wchar_t* HOST_PROGRAM = L"Z:\\bin\\true";
constexpr DWORD CHILD_END_LIMIT_MS = 10000;

bool isOpen(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != 0;
}

// Every value up to this names a handle slot the tests look at: far more than a test
// process holds.
constexpr uintptr_t HANDLE_VALUES_LOOKED_AT = 0x1000;

// The handle values of this process that name an open handle.
std::set<uintptr_t> openHandles()
{
    std::set<uintptr_t> open;
    for (uintptr_t value = 4; value < HANDLE_VALUES_LOOKED_AT; value += 4)
        if (isOpen(reinterpret_cast<HANDLE>(value)))
            open.insert(value);
    return open;
}

struct ForeignCase {
    const char* name;
    // What CreateProcessW answered, given a live handle of the caller and its thread's id.
    PROCESS_INFORMATION (*answer)(HANDLE own, DWORD ownThreadId);
};

} // namespace

// What Wine answers for a host program: no process handle, the rest as its stack had it,
// which may name any handle of the caller, even with the id of the thread it names.
TEST(ChromiumBrowserProcess, HandlesOfAStartWithoutAWindowsProcessAreLeftAlone)
{
    const ForeignCase cases[] = {
        {"thread field holding a handle of the caller",
         [](HANDLE own, DWORD) { return PROCESS_INFORMATION{nullptr, own, 0x30, 0x30}; }},
        {"thread field naming a thread of the caller by its id",
         [](HANDLE own, DWORD id) { return PROCESS_INFORMATION{nullptr, own, 0, id}; }},
        {"process field holding a handle that names no process",
         [](HANDLE own, DWORD) { return PROCESS_INFORMATION{own, own, 0x30, 0x30}; }},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE own = nullptr;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &own, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS));
        closeStartedHandles(c.answer(own, GetCurrentThreadId()));
        EXPECT_TRUE(isOpen(own));
        CloseHandle(own);
    }
}

TEST(ChromiumBrowserProcess, HandlesOfAStartedWindowsProcessAreClosed)
{
    wchar_t line[] = L"cmd.exe /c exit";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                               &process));
    HANDLE kept = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), process.hProcess, GetCurrentProcess(), &kept, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    closeStartedHandles(process);
    // A handle value closed may name something else by now, but never this process or thread.
    EXPECT_NE(process.dwProcessId, GetProcessId(process.hProcess));
    EXPECT_NE(process.dwThreadId, GetThreadId(process.hThread));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(kept, CHILD_END_LIMIT_MS));
    CloseHandle(kept);
}

// The browser is a host program under Wine, whose answer holds whatever its stack held:
// starting it must close no handle of the caller's.
TEST(ChromiumBrowserProcess, StartingAHostProgramClosesNoHandleOfTheCaller)
{
    LocalFolder folder(processTempFolder(L"qvlaunch"));
    ASSERT_TRUE(folder.made);
    const std::set<uintptr_t> before = openHandles();
    ASSERT_EQ(S_OK, launchBrowser(HOST_PROGRAM, folder.path, L""));
    const std::set<uintptr_t> after = openHandles();
    std::vector<uintptr_t> closed;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(closed));
    EXPECT_EQ(std::vector<uintptr_t>(), closed) << "handle values closed by the start";
}
