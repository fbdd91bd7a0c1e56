/*
 * After a half-second pause, writes the show command it was started with to "<path>.shown" and the
 * path itself to "<path>.opened"; without an argument it returns 2.
 */
#include <windows.h>

#include <fstream>
#include <string>

namespace {
constexpr DWORD OPEN_DELAY_MS = 500;
// No show command was handed to the program.
constexpr int NO_SHOW_COMMAND = -1;

int showCommand()
{
    STARTUPINFOA startup = {sizeof startup};
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : NO_SHOW_COMMAND;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    Sleep(OPEN_DELAY_MS);
    const std::string path = argv[1];
    std::ofstream(path + ".shown") << showCommand();
    std::ofstream(path + ".opened") << path;
    return 0;
}
