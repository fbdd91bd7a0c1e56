#pragma once
// Local pages of the tests that show files through the real browser: a folder of files the
// test writes, removed with everything made in it, and the parts such pages
// load.
#include "framework/Win.h"

#include <string>
#include <vector>

namespace chromiumtest {

class LocalFolder {
public:
    // Makes the folder and every missing folder above it.
    explicit LocalFolder(const std::wstring& path);
    ~LocalFolder();
    LocalFolder(const LocalFolder&) = delete;
    LocalFolder& operator=(const LocalFolder&) = delete;

    // A file right in the folder. False on failure.
    bool write(const std::wstring& name, const std::string& bytes);

    const std::wstring path;
    bool made = false;

private:
    bool makeFolder(const std::wstring& folder);

    // Removed in the reverse order of making.
    std::vector<std::wstring> files;
    std::vector<std::wstring> folders;
};

// A folder of this process's own in the temp folder (on drive C: under Wine): the temp
// folder, `name`, '-' and the process id.
std::wstring processTempFolder(const std::wstring& name);

// A 2x2 PNG picture of one colour, PICTURE_COLOUR.
std::string picturePng();
constexpr unsigned PICTURE_COLOUR = 0xff8000;

// A text in the ANSI code page, as the program keeps its paths.
std::string ansi(const std::wstring& text);

} // namespace chromiumtest
