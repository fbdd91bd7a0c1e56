#pragma once
// The exported low-level keyboard and mouse hooks. WebView2's windows take the input away
// from the dialog's message loop, so these watch it system-wide and end the show by posting
// WM_KbdMouseQuit to hookTargetWindow.
//
// They run on a thread of their own that does nothing else. The system holds every key and
// pointer move of the desktop until a low-level hook has answered, and gives up on a hook
// that keeps it waiting (Windows 7 and later then remove it for good, Wine drops the event
// for it); the user-interface thread is busy at times (a feed fetch, creating views, calls
// into the runtime), so input must never wait on it.
#include "framework/Unique.h"
#include "framework/Win.h"
#include "qvedge/config/QuorvelConf.h"

#include <atomic>

// Posted (no parameters) to hookTargetWindow when input ends the show.
constexpr UINT WM_KbdMouseQuit = WM_USER + 103;

// Mouse movement ends the show only beyond this distance, in pixels: the hooks measure
// it horizontally, the dialog's pre-translation horizontally and vertically.
constexpr LONG MOUSE_QUIT_DISTANCE = 5;

struct HookTraits {
    using Handle = HHOOK;
    static Handle Empty() { return nullptr; }
    static void Close(Handle hook) { UnhookWindowsHookEx(hook); }
};
using OwnedHook = Unique<HookTraits>;

// The installed hooks, passed on to CallNextHookEx; an install replaces (and so removes)
// the hook it finds. Written on the hook thread only; the installers and removeInputHooks
// return after the write.
extern OwnedHook keyboardHook;
extern OwnedHook mouseHook;
// Read by the procedures on the hook thread, set by the dialog on its own.
extern std::atomic<HWND> hookTargetWindow;
extern HINSTANCE hookInstance;
// Where the first mouse movement was seen; (0, 0) until then. MouseProc's own.
extern POINT mouseStartPoint;
// The configuration's exit-condition bits, read afresh on every call; none while null.
// The bits themselves are settled before the hooks go in.
extern std::atomic<const int*> hookExitConditions;

extern "C" {
LRESULT CALLBACK KeyboardProc(int code, WPARAM message, LPARAM data);
LRESULT CALLBACK MouseProc(int code, WPARAM message, LPARAM data);
// Both install a global hook (thread 0) on the hook thread, started when none runs, and
// return TRUE whatever the outcome, once the hook is in.
BOOL installKbdHook(HINSTANCE module);
BOOL installMouseHook(HINSTANCE module);
}

// Removes the keyboard hook, then the mouse hook, and ends the hook thread; returns once
// both are out. A hook that was never installed is skipped.
void removeInputHooks();
