#pragma once
// The view's mute state in every document of its page. A script in each session of the page
// (the page's own, and one per frame the browser runs as a target of its own: a frame from
// another site) keeps the media elements of every frame, and the Web Audio its contexts send
// to their output, as muted as the view; new documents start in the view's state. Unmuting
// gives back only what the view muted: an element the page muted itself stays muted.
#include "webview2/chromium/DevToolsConnection.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

// The page's tools in each document: window.__quorvelSound.
constexpr const char* SOUND_OBJECT = "__quorvelSound";

class PageSound {
public:
    // A blocking command to a session of the page.
    using Command = std::function<DevToolsReply(const std::string& method, const nlohmann::json& params,
                                                 const std::string& sessionId)>;

    explicit PageSound(Command command) : command(std::move(command)) {}

    // Both on the page's worker, so that a session set up meanwhile gets the state set.
    // The session's documents, those there now and those to come, follow the view's state.
    bool follow(const std::string& sessionId);
    void setMuted(bool muted);
    // Any thread: the session is gone.
    void forget(const std::string& sessionId);

private:
    bool apply(const std::string& sessionId, bool muted);

    const Command command;
    std::mutex mutex;
    bool muted = false;
    // The script each followed session runs in its new documents.
    std::map<std::string, std::string> scripts;
};
