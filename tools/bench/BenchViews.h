#pragma once
// What the benchmarks of the Chromium-backed runtime share: the runtime loaded from a given
// file, message pumping, and views brought up through the loader. Not part of the screensaver.
#include "framework/ComPtr.h"
#include "framework/Win.h"
#include "webview2/include/WebView2.h"

#include <functional>
#include <string>

namespace benchviews {

// Handles the messages there are.
void pump();
// Handles messages until `done` holds; false when it never does within a generous limit.
bool pumpUntil(const std::function<bool()>& done);
// Handles messages as they come, without spinning, for `ms` milliseconds.
void pumpFor(DWORD ms);

std::wstring wide(const char* text);

// The environment of the runtime at `provider` for the user-data folder; null when it fails.
ComPtr<ICoreWebView2Environment> createEnvironment(const char* provider, const char* folder);
// A controller on the host; null when it fails.
ComPtr<ICoreWebView2Controller> createController(ICoreWebView2Environment* environment, HWND host);

// Prints "<program>: <step> failed" to stderr and gives the exit code for it.
int fail(const char* program, const char* step);

} // namespace benchviews
