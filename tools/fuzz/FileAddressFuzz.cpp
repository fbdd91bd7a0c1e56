// Reads any byte string as a file address, and escapes it as a host path.
#include "webview2/chromium/FileAddress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes an escaped path stands for; aborts on anything an escaped path may not hold.
std::string unescaped(const std::string& path)
{
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '%') {
            if (i + 2 >= path.size() || hexValue(path[i + 1]) < 0 || hexValue(path[i + 2]) < 0)
                std::abort();
            out += static_cast<char>(hexValue(path[i + 1]) * 16 + hexValue(path[i + 2]));
            i += 2;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   std::string("/-._~").find(c) != std::string::npos) {
            out += c;
        } else {
            std::abort();
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string address(reinterpret_cast<const char*>(data), size);
    if (const std::optional<DrivePath> found = drivePathOf(address)) {
        // A drive, its root at least, and the query or fragment the address ends with.
        if (found->path.size() < 3 || found->path[1] != ':' || found->path[2] != '\\')
            std::abort();
        const std::string& suffix = found->suffix;
        if (!suffix.empty() && suffix[0] != '?' && suffix[0] != '#')
            std::abort();
        if (address.compare(address.size() - suffix.size(), suffix.size(), suffix) != 0)
            std::abort();
    }
    // Any bytes escape to a path that stands for exactly them.
    const std::string escaped = hostFileAddress(address, "");
    if (escaped.compare(0, 7, "file://") != 0 || unescaped(escaped.substr(7)) != address)
        std::abort();
    return 0;
}
