// File addresses of Windows drive paths as the browser on Windows reads them, and the host's
// file addresses made of a host path.
#include "webview2/chromium/FileAddress.h"

#include <gtest/gtest.h>

namespace {

struct DriveCase {
    const char* address;
    const char* path;
    const char* suffix;
};

TEST(ChromiumFileAddress, ADrivePathIsReadAsTheBrowserOnWindowsReadsIt)
{
    const DriveCase cases[] = {
        // The show's own forms: presentations keep backslashes, media files use slashes.
        {"file:///Z:\\shows\\deck\\data/index.html", "Z:\\shows\\deck\\data\\index.html", ""},
        {"file:///Z:/shows/deck/data/index.html", "Z:\\shows\\deck\\data\\index.html", ""},
        {"file:///C:\\Quorvel deck\\data/index.html", "C:\\Quorvel deck\\data\\index.html", ""},
        {"file:///C:\\D\xC3\xA9" "cks\\data/index.html", "C:\\D\xC3\xA9" "cks\\data\\index.html", ""},
        // Any case of scheme and drive letter, any number and kind of slashes, ':' or '|'.
        {"FILE:///c:/x.html", "c:\\x.html", ""},
        {"file:C:/x.html", "C:\\x.html", ""},
        {"file://C:/x.html", "C:\\x.html", ""},
        {"file:\\\\\\\\q:\\x.html", "q:\\x.html", ""},
        {"file:///C|/x.html", "C:\\x.html", ""},
        {"file:///C:", "C:\\", ""},
        {"file:///C:/", "C:\\", ""},
        // Escapes decode as UTF-8; a '%' that begins none stays.
        {"file:///C:/a%20b/%C3%A9%e2%82%ac.html", "C:\\a b\\\xC3\xA9\xE2\x82\xAC.html", ""},
        {"file:///C:/100%/x%4/y%zz", "C:\\100%\\x%4\\y%zz", ""},
        // The query and the fragment go on as they are.
        {"file:///C:/deck/index.html?slide=2#notes", "C:\\deck\\index.html", "?slide=2#notes"},
        {"file:///C:/deck/index.html#a?b%20c", "C:\\deck\\index.html", "#a?b%20c"},
        {"file:///C:?a", "C:\\", "?a"},
        {"file:///C:#top", "C:\\", "#top"},
    };
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.address);
        const std::optional<DrivePath> found = drivePathOf(c.address);
        ASSERT_TRUE(found);
        EXPECT_EQ(c.path, found->path);
        EXPECT_EQ(c.suffix, found->suffix);
    }
}

TEST(ChromiumFileAddress, AnAddressWithoutADrivePathIsNone)
{
    for (const char* address : {
             // A configuration from the program's own trailer has the data folder "\data".
             "file:///\\data/index.html", "file:///data/index.html", "file://server/share/x.html",
             "file://localhost/C:/x.html", "file:///CC:/x.html", "file:///C:x.html", "file:///1:/x.html",
             "file:///", "file:", "fil", "", "filex:///C:/x.html", "https://C:/x.html", "mem://localhost/C:/x",
             "C:\\x.html",
             // Decoded, not UTF-8: a stray byte, a cut sequence, a surrogate, an overlong form,
             // a value past U+10FFFF.
             "file:///C:/%FF.html", "file:///C:/%C3", "file:///C:/%ED%A0%80", "file:///C:/%C0%AF",
             "file:///C:/%F4%90%80%80", "file:///C:/\xE9.html"})
        EXPECT_FALSE(drivePathOf(address)) << address;
}

TEST(ChromiumFileAddress, TheHostPathIsEscapedAsAFileAddressPath)
{
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"/shows/deck/data/index.html", ""}, "file:///shows/deck/data/index.html"},
        {{"/root/.wine/dosdevices/c:/Quorvel deck/index.html", "#s2"},
         "file:///root/.wine/dosdevices/c%3A/Quorvel%20deck/index.html#s2"},
        {{"/tmp/\xC3\xA9 100%#?;\\.html", "?a=1"}, "file:///tmp/%C3%A9%20100%25%23%3F%3B%5C.html?a=1"},
        {{"/A-z_0.9~/", ""}, "file:///A-z_0.9~/"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(expected, hostFileAddress(given.first, given.second));
}

} // namespace
