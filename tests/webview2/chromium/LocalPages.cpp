/*
 * Creates folders and files for tests and removes them again: LocalFolder records each folder it
 * had to create and each file it writes, and its destructor deletes the files and then the
 * folders, newest first. Folders that already existed are never recorded, so they are left in
 * place. The free functions build a per-process temp path, decode a fixed PNG and convert text to
 * the ANSI code page.
 */
#include "tests/webview2/chromium/LocalPages.h"

#include "webview2/chromium/Base64.h"

namespace chromiumtest {

namespace {

constexpr const char* PICTURE_BASE64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR42mP438AARAwQCgAt7gX9Yz7BCwAAAABJRU5ErkJggg==";

std::wstring parentOf(const std::wstring& path)
{
    // "C:\\a\\b" gives "C:\\a"; a path without a backslash gives an empty parent, which stops the
    // recursion in makeFolder.
    const size_t cut = path.find_last_of(L'\\');
    return cut == std::wstring::npos ? L"" : path.substr(0, cut);
}

} // namespace

LocalFolder::LocalFolder(const std::wstring& path) : path(path)
{
    made = makeFolder(path);
}

LocalFolder::~LocalFolder()
{
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        DeleteFileW(file->c_str());
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        RemoveDirectoryW(folder->c_str());
}

bool LocalFolder::makeFolder(const std::wstring& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // An existing path succeeds only when it is a directory, and it is not recorded, so the
    // destructor leaves it alone.
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::wstring parent = parentOf(folder);
    // Parents are made, and pushed, before the child, so the reverse walk in the destructor
    // empties inner folders before removing outer ones.
    if (parent.empty() || !makeFolder(parent) || !CreateDirectoryW(folder.c_str(), nullptr))
        return false;
    folders.push_back(folder);
    return true;
}

bool LocalFolder::write(const std::wstring& name, const std::string& bytes)
{
    const std::wstring file = path + L"\\" + name;
    // Recorded before opening, so a file left by a failed or partial write is still deleted.
    files.push_back(file);
    HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(handle);
    return ok && written == bytes.size();
}

std::wstring processTempFolder(const std::wstring& name)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW's result ends in a backslash, so the name is appended directly.
    return temp + name + L"-" + std::to_wstring(GetCurrentProcessId());
}

std::string picturePng()
{
    return *base64Decode(PICTURE_BASE64);
}

std::string ansi(const std::wstring& text)
{
    // Passing -1 as the length counts the terminator in the returned size, hence size - 1
    // characters; an empty input gives an empty string.
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
    return out;
}

} // namespace chromiumtest
