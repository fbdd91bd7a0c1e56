#pragma once
// A run of a copy of qvedge.scr on the WebView2 road with the Chromium-backed runtime beside
// it: a test run of addresses on the page server, or a show of what the copy's configuration
// sources hold; ended by a key.
#include "tests/qvedge/support/ProgramRun.h"
#include "tests/qvedge/support/ProgramWorkspace.h"
#include "tests/webview2/chromium/ChromiumSession.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ChromiumShow {
public:
    // Makes what the run needs in the workspace beside the copy (named `fileName`) and gives
    // the run's command line.
    using Preparation = std::function<std::string(ProgramWorkspace& workspace, const std::string& fileName)>;

    // `pages` are page-server paths; QV_BROWSER names the real browser for the run.
    ChromiumShow(const std::string& fileName, const std::vector<std::string>& pages);
    ChromiumShow(const std::string& fileName, const Preparation& prepare);
    ~ChromiumShow();
    ChromiumShow(const ChromiumShow&) = delete;
    ChromiumShow& operator=(const ChromiumShow&) = delete;

    // True once a page's content window is shown.
    bool waitForContent();
    // The page's content window while it is shown; null otherwise.
    HWND contentWindow() const;
    bool waitForEnd();
    // Asks the show's dialog to close; true when the program then ends.
    bool close();
    // The browser's user-data folder: the temp folder and the copy's file name.
    std::wstring userDataFolder() const;

private:
    ProgramWorkspace workspace;
    std::string fileName;
    std::string copy;

public:
    CleanRun run;
};
