#pragma once
// File addresses as a browser on Windows reads them, and as the host's browser takes them.
// A view is given "file:///C:\shows\deck\data/index.html"; a browser on another system looks
// for that under "/C:/shows/...", so the drive path has to become the host's own path.
// Free of windows.h: the addresses come from configurations and pages.
#include <optional>
#include <string>

// A file address that names a path on a Windows drive.
struct DrivePath {
    // The path with backslashes and its %XX escapes decoded, in UTF-8: "C:\a b\index.html".
    std::string path;
    // The query and fragment as given ("?x=1#top"), or empty.
    std::string suffix;
};

// The drive path of a "file:" address (the scheme in any case, any number of slashes or
// backslashes, a drive letter with ':' or '|', then a separator, '?', '#' or the end);
// nothing for any other address, and for one whose decoded path is not UTF-8.
std::optional<DrivePath> drivePathOf(const std::string& address);

// "file://" + the host's absolute path (its bytes as the host names the file) escaped as a
// file address's path needs + the suffix.
std::string hostFileAddress(const std::string& hostPath, const std::string& suffix);
