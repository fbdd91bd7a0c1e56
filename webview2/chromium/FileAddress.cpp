#include "webview2/chromium/FileAddress.h"

#include <cstddef>

namespace {

constexpr const char FILE_SCHEME[] = "file:";
constexpr size_t FILE_SCHEME_LENGTH = sizeof FILE_SCHEME - 1;
constexpr const char HEX_DIGITS[] = "0123456789ABCDEF";

bool isSlash(char c)
{
    return c == '/' || c == '\\';
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (lower(c) >= 'a' && lower(c) <= 'f')
        return lower(c) - 'a' + 10;
    return -1;
}

bool hasFileScheme(const std::string& address)
{
    if (address.size() < FILE_SCHEME_LENGTH)
        return false;
    for (size_t i = 0; i < FILE_SCHEME_LENGTH; ++i)
        if (lower(address[i]) != FILE_SCHEME[i])
            return false;
    return true;
}

// A drive letter with ':' or '|' at `at`, ending the address or followed by a separator or
// the start of the query or fragment; the browser reads anything else as a host or a name.
bool beginsDrive(const std::string& address, size_t at)
{
    if (at + 2 > address.size() || !isLetter(address[at]) || (address[at + 1] != ':' && address[at + 1] != '|'))
        return false;
    if (at + 2 == address.size())
        return true;
    const char next = address[at + 2];
    return isSlash(next) || next == '?' || next == '#';
}

// The path's bytes: %XX escapes decoded (a '%' without two hex digits stays as it is), every
// slash a backslash.
std::string decodedPath(const std::string& path)
{
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        const int high = path[i] == '%' && i + 2 < path.size() ? hexValue(path[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(path[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += path[i] == '/' ? '\\' : path[i];
        }
    }
    return out;
}

// The length of the UTF-8 sequence at `at`, 0 when it is not one (overlong forms,
// surrogates and values past U+10FFFF included).
size_t utf8SequenceAt(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size())
        return 0;
    unsigned value = lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    constexpr unsigned SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value < SMALLEST[length] || surrogate || value > 0x10FFFF ? 0 : length;
}

bool isUtf8(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8SequenceAt(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// Kept as they are in a file address's path; every other byte is escaped.
bool keptInPath(char c)
{
    return isLetter(c) || (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
}

} // namespace

std::optional<DrivePath> drivePathOf(const std::string& address)
{
    if (!hasFileScheme(address))
        return std::nullopt;
    size_t drive = FILE_SCHEME_LENGTH;
    while (drive < address.size() && isSlash(address[drive]))
        ++drive;
    if (!beginsDrive(address, drive))
        return std::nullopt;
    const size_t end = address.find_first_of("?#", drive);
    const std::string rest = address.substr(drive + 2, end == std::string::npos ? std::string::npos : end - drive - 2);
    DrivePath found;
    // A drive alone names its root.
    found.path = std::string(1, address[drive]) + ":" + (rest.empty() ? "\\" : decodedPath(rest));
    found.suffix = end == std::string::npos ? "" : address.substr(end);
    if (!isUtf8(found.path))
        return std::nullopt;
    return found;
}

std::string hostFileAddress(const std::string& hostPath, const std::string& suffix)
{
    std::string out = "file://";
    for (char c : hostPath) {
        if (keptInPath(c)) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += HEX_DIGITS[byte >> 4];
            out += HEX_DIGITS[byte & 15];
        }
    }
    return out + suffix;
}
