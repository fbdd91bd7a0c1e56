#pragma once
// The HTTPS feed server that CTest starts for these tests (tools/feed-server).
#include <string>

// "mem://localhost:<port>" + path, or empty when the server's port file is missing.
std::string feedServerMemAddress(const std::string& path);
// Adds the server's certificate to the prefix's Root store so WinINet trusts it.
bool trustFeedServerCertificate();

// A fetch of the server's /hold route, known by its tag: the server holds its answer until
// released (or until its own limit) and logs when the request came and when the answer
// went out. Released when it goes, so that the server never holds for a finished test.
class HeldFeed {
public:
    // The tag: the prefix with this process's id and the tick count, new for every run.
    explicit HeldFeed(const std::string& prefix);
    ~HeldFeed();
    HeldFeed(const HeldFeed&) = delete;
    HeldFeed& operator=(const HeldFeed&) = delete;

    const std::string& tag() const { return uniqueTag; }
    std::string memAddress() const;
    // The request has reached the server: the fetch is under way.
    bool received() const;
    // The server has stopped holding and sends the answer.
    bool answered() const;
    void release() const;

private:
    bool logged(const std::string& event) const;

    std::string uniqueTag;
};
