#pragma once
// A program run as a process of its own with its standard output and error in files, read
// once it has ended: what it writes is the test's to check, and none of it reaches the
// test's own output. The texts are as a console shows them: the C runtime's CR LF line
// ends become LF.
#include "tests/common/TestFiles.h"

#include <string>

struct CapturedRun {
    bool started = false;
    bool ended = false;
    DWORD exitCode = 0;
    std::string out;
    std::string err;
};

inline std::string consoleText(const std::string& bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += bytes[i];
    }
    return text;
}

inline HANDLE inheritableOutputFile(const char* path)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS, 0, nullptr);
}

// Runs the command line and waits up to `limitMs` for it to end.
inline CapturedRun runCaptured(std::string command, DWORD limitMs)
{
    CapturedRun run;
    TempFile out;
    TempFile err;
    HANDLE outFile = inheritableOutputFile(out.Path());
    HANDLE errFile = inheritableOutputFile(err.Path());
    STARTUPINFOA startup = {sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outFile;
    startup.hStdError = errFile;
    PROCESS_INFORMATION process = {};
    run.started = outFile != INVALID_HANDLE_VALUE && errFile != INVALID_HANDLE_VALUE &&
                  CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    if (outFile != INVALID_HANDLE_VALUE)
        CloseHandle(outFile);
    if (errFile != INVALID_HANDLE_VALUE)
        CloseHandle(errFile);
    if (!run.started)
        return run;
    run.ended = WaitForSingleObject(process.hProcess, limitMs) == WAIT_OBJECT_0;
    if (!run.ended) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, limitMs);
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.out = consoleText(ReadBytes(out.Path()));
    run.err = consoleText(ReadBytes(err.Path()));
    return run;
}
