#pragma once
// A copy of the running test program under another name, removed again at the end, and
// runs of one of its cases as a process of its own.
#include "framework/Win.h"
#include "tests/CapturedRun.h"

#include <cstdio>
#include <string>

class ProgramCopy {
public:
    static constexpr DWORD CASE_TIME_LIMIT_MS = 60000;

    explicit ProgramCopy(const std::string& path) : path(path)
    {
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        made = CopyFileA(self, path.c_str(), FALSE) != 0;
    }
    ~ProgramCopy() { DeleteFileA(path.c_str()); }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    // Runs the case named by `filter` in the copy, started through `startPath` (its own
    // path by default), with the environment variable set to the value for it; true when
    // the case passed. The copy's output is shown only when it failed.
    bool passes(const char* filter, const char* variable, const char* value,
                std::string startPath = std::string()) const
    {
        if (startPath.empty())
            startPath = path;
        SetEnvironmentVariableA(variable, value);
        const CapturedRun run = runCaptured("\"" + startPath + "\" --gtest_filter=" + filter, CASE_TIME_LIMIT_MS);
        SetEnvironmentVariableA(variable, nullptr);
        const bool passed = run.ended && run.exitCode == 0;
        if (run.started && !passed)
            std::fputs((run.out + run.err).c_str(), stdout);
        return passed;
    }

    const std::string path;
    bool made = false;
};
