#include "tests/qvedge/support/FeedServer.h"

#include "tests/qvedge/support/FileText.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/Win.h"
#include <wincrypt.h>

namespace {
// The tests run in the build folder; the fixture writes there.
const char portFile[] = "feed-server/port";
const char certificateFile[] = "feed-server/cert.der";
const char holdLog[] = "feed-server/hold.log";
const char releasePrefix[] = "feed-server/release-";
}

std::string feedServerMemAddress(const std::string& path)
{
    std::ifstream in(portFile);
    int port = 0;
    if (!(in >> port))
        return std::string();
    return "mem://localhost:" + std::to_string(port) + path;
}

bool trustFeedServerCertificate()
{
    std::ifstream in(certificateFile, std::ios::binary);
    // Reads the whole file; a missing file yields an empty vector and so false.
    std::vector<BYTE> der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (der.empty())
        return false;
    HCERTSTORE root = CertOpenSystemStoreA(0, "ROOT");
    if (!root)
        return false;
    // Replacing an existing copy keeps a repeated call from failing when the certificate is
    // already there.
    BOOL added = CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der.data(),
                                                  static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                                  nullptr);
    CertCloseStore(root, 0);
    return added != FALSE;
}

// Prefix "feed" in process 1234 at tick 5000 gives the tag "feed-1234-5000".
HeldFeed::HeldFeed(const std::string& prefix)
    : uniqueTag(prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()))
{
}

HeldFeed::~HeldFeed()
{
    // An answered request needs no release, so any release file for it is deleted; otherwise one
    // is written so the server stops holding.
    if (answered())
        std::remove((releasePrefix + uniqueTag).c_str());
    else
        release();
}

std::string HeldFeed::memAddress() const
{
    return feedServerMemAddress("/hold?tag=" + uniqueTag);
}

bool HeldFeed::received() const
{
    return logged("received");
}

bool HeldFeed::answered() const
{
    return logged("answered");
}

void HeldFeed::release() const
{
    // The temporary stream creates an empty file named after the tag; the file's existence is the
    // whole signal.
    std::ofstream(releasePrefix + uniqueTag);
}

bool HeldFeed::logged(const std::string& event) const
{
    // The leading "\n" lets the first line match and keeps a longer tag ending in this one from
    // matching. The trailing "\n" requires the event to end the line.
    return ("\n" + fileText(holdLog)).find("\n" + uniqueTag + " " + event + "\n") != std::string::npos;
}
