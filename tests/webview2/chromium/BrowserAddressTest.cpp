// The address the browser under Wine is sent for a local page's: Wine's own conversion maps
// the drive path, and the host's file address names the same file.
#include "webview2/chromium/BrowserAddress.h"

#include "tests/webview2/chromium/LocalPages.h"
#include "webview2/common/ProviderText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using chromiumtest::LocalFolder;

namespace {

// The build tree's folder of browser profiles, as the host names it.
std::string hostProfiles()
{
    return std::string(QV_CHROMIUM_PROFILES).substr(2);
}

std::wstring windowsPathOf(const std::string& hostPath)
{
    std::wstring path = L"Z:" + wide(hostPath);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

// The bytes a file address's path stands for.
std::string unescapedPath(const std::string& address)
{
    std::string out;
    for (size_t i = std::string("file://").size(); i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size()) {
            out += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += address[i];
        }
    }
    return out;
}

std::string contentOf(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// Drive Z: is the host's root.
TEST(ChromiumBrowserAddress, UnderWineADrivePathBecomesTheHostsFileAddress)
{
    const std::string profiles = hostProfiles();
    const std::string deck = "/Quorvel d\xC3\xA9" "ck " + std::to_string(GetCurrentProcessId());
    const std::string escapedDeck = "/Quorvel%20d%C3%A9ck%20" + std::to_string(GetCurrentProcessId());
    const std::wstring deckFolder = windowsPathOf(profiles + deck);
    LocalFolder folder(deckFolder);
    ASSERT_TRUE(folder.made);
    const std::string backslashed = utf8(deckFolder.c_str());
    const std::pair<std::string, std::string> cases[] = {
        {"file:///" + backslashed + "/index.html", "file://" + profiles + escapedDeck + "/index.html"},
        {"file:///z:" + profiles + deck + "/index.html?a=1#s2", "file://" + profiles + escapedDeck + "/index.html?a=1#s2"},
        {"file:///Z:" + profiles + escapedDeck + "/100%25.html", "file://" + profiles + escapedDeck + "/100%25.html"},
        {"file:///Z:", "file:///"},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(expected, browserAddress(address)) << address;
}

// Drive C: is the prefix's own folder; the host path found there names the file written.
TEST(ChromiumBrowserAddress, TheHostsFileAddressOfADrivePathNamesTheSameFile)
{
    LocalFolder folder(chromiumtest::processTempFolder(L"qvaddress") + L"\\Quorvel d\u00e9ck");
    ASSERT_TRUE(folder.made);
    ASSERT_TRUE(folder.write(L"index.html", "the page"));
    const std::string address = browserAddress("file:///" + utf8(folder.path.c_str()) + "/index.html#s2");
    ASSERT_EQ("file:///", address.substr(0, 8)) << address;
    ASSERT_EQ("#s2", address.substr(address.size() - 3));
    EXPECT_EQ(std::string::npos, address.find_first_of(" \\")) << address;
    EXPECT_EQ("the page", contentOf(windowsPathOf(unescapedPath(address.substr(0, address.size() - 3)))));
}

TEST(ChromiumBrowserAddress, WhatWineCannotMapGoesAsItIs)
{
    for (const char* address : {
             "http://127.0.0.1/C:/x.html", "mem://localhost/feed",
             // A configuration from the program's own trailer: a folder without a drive.
             "file:///\\data/index.html",
             // No such folder above the file; not UTF-8.
             "file:///Z:/no such folder/x/index.html", "file:///Z:/tmp/%FF.html"})
        EXPECT_EQ(address, browserAddress(address));
}
