#pragma once
// Associates the package's file type ".qvx" in the prefix with the tests' package opener,
// which half a second after start writes the show command it was started with (-1 for none)
// into the path it was given + ".shown", then the path into the path + ".opened".
// Wine's shell reads the machine's classes, not the user's.
#include "framework/Win.h"
#include "tests/qvedge/support/FileText.h"
#include "tests/qvedge/support/ProgramRun.h"

#include <string>

inline bool associatePackageOpener()
{
    const std::string command = "\"" + windowsPath(PACKAGE_OPENER_EXE) + "\" \"%1\"";
    const char* progId = "QuorvelTest.Package";
    return RegSetValueA(HKEY_CLASSES_ROOT, ".qvx", REG_SZ, progId, 0) == ERROR_SUCCESS &&
           RegSetValueA(HKEY_CLASSES_ROOT, "QuorvelTest.Package\\shell\\open\\command", REG_SZ,
                        command.c_str(), 0) == ERROR_SUCCESS;
}

// What the opener wrote for the file; empty when it has not (yet) run.
inline std::string openedWith(const std::string& file)
{
    return fileText(file + ".opened");
}

// The show command the opener was started with for the file; empty when it has not run.
inline std::string shownWith(const std::string& file)
{
    return fileText(file + ".shown");
}
