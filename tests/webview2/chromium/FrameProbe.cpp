/*
 * Runs scripts in the frames of this browser's pages through one DevTools connection that all the
 * probes share. It is kept across calls and reopened when it is gone. evaluateInFrame lists the
 * page and iframe targets and attaches to each in turn. For each target it collects the ids of
 * frames whose URL equals the address, enables Runtime to learn that target's execution contexts,
 * and evaluates in the default context of a matching frame. It then detaches and moves to the next
 * target unless a value came back. frameUntil repeats that evaluation while pumping messages, and
 * frameIsTarget only scans the target list.
 */
#include "tests/webview2/chromium/FrameProbe.h"

#include "tests/webview2/chromium/ChromiumSession.h"
#include "webview2/chromium/BrowserProcess.h"
#include "webview2/chromium/DevToolsConnection.h"

#include <set>
#include <vector>

using nlohmann::json;

namespace chromiumtest {

namespace {

// Long enough for the probes' own waits (a few tenths of a second of audio).
constexpr DWORD PROBE_CALL_MS = 5000;

std::shared_ptr<DevToolsConnection> probeConnection()
{
    // Static, so every probe reuses one connection; it is reopened from the endpoint recorded in
    // the user-data folder when missing or no longer alive, and stays null when no endpoint is
    // found.
    static std::shared_ptr<DevToolsConnection> connection;
    if (!connection || !connection->alive()) {
        const auto endpoint = readDevToolsEndpoint(userDataFolder());
        connection = endpoint ? DevToolsConnection::open(endpoint->port, endpoint->path) : nullptr;
    }
    return connection;
}

std::vector<json> targets(DevToolsConnection& devTools)
{
    // A failed reply gives an empty list; only page and iframe targets are kept, the kinds that
    // have frames to search.
    const DevToolsReply reply = devTools.call("Target.getTargets");
    std::vector<json> found;
    if (reply.ok)
        for (const json& target : reply.result.value("targetInfos", json::array()))
            if (target.value("type", "") == "page" || target.value("type", "") == "iframe")
                found.push_back(target);
    return found;
}

// The ids of the frames at the address in a frame tree.
void framesAt(const json& tree, const std::string& address, std::set<std::string>& ids)
{
    // Recurses through childFrames, collecting every frame with the address, since more than one
    // frame can load the same URL.
    const json frame = tree.value("frame", json::object());
    if (frame.value("url", "") == address)
        ids.insert(frame.value("id", ""));
    for (const json& child : tree.value("childFrames", json::array()))
        framesAt(child, address, ids);
}

// The main world's context of a frame at the address in the session's target; 0 when none.
int contextAt(DevToolsConnection& devTools, const std::string& session, const std::string& address)
{
    std::set<std::string> frames;
    framesAt(devTools.call("Page.getFrameTree", json::object(), session).result.value("frameTree", json::object()),
             address, frames);
    if (frames.empty())
        return 0;
    // Every context there is is announced before the answer to Runtime.enable.
    auto contexts = std::make_shared<std::vector<json>>();
    auto mutex = std::make_shared<std::mutex>();
    // The listener holds its own shares of the vector and mutex, and the mutex guards the vector
    // against the connection's delivery of events while it is being read below.
    devTools.listen(session, [contexts, mutex](const std::string& method, const json& params) {
        if (method != "Runtime.executionContextCreated")
            return;
        std::lock_guard<std::mutex> lock(*mutex);
        contexts->push_back(params.value("context", json::object()));
    });
    devTools.call("Runtime.enable", json::object(), session);
    // The listener is dropped once Runtime.enable has answered; the contexts gathered by then are
    // all that is searched.
    devTools.forget(session);
    std::lock_guard<std::mutex> lock(*mutex);
    for (const json& context : *contexts) {
        const json data = context.value("auxData", json::object());
        // isDefault picks the frame's main world and skips isolated worlds; the frameId must be
        // one of the matching frames.
        if (data.value("isDefault", false) && frames.count(data.value("frameId", "")))
            return context.value("id", 0);
    }
    return 0;
}

} // namespace

std::string evaluateInFrame(const std::string& address, const std::string& expression)
{
    const std::shared_ptr<DevToolsConnection> devTools = probeConnection();
    if (!devTools)
        return "";
    for (const json& target : targets(*devTools)) {
        // flatten makes the returned sessionId route later calls over this same connection.
        const DevToolsReply attached = devTools->call(
            "Target.attachToTarget", {{"targetId", target.value("targetId", "")}, {"flatten", true}});
        const std::string session = attached.result.value("sessionId", "");
        if (session.empty())
            continue;
        std::string value;
        if (const int context = contextAt(*devTools, session, address)) {
            const DevToolsReply reply = devTools->call("Runtime.evaluate",
                                                       {{"expression", expression},
                                                        {"contextId", context},
                                                        {"awaitPromise", true},
                                                        {"returnByValue", true}},
                                                       session, PROBE_CALL_MS);
            const json result = reply.result.value("result", json::object());
            // A thrown exception or a result without a JSON value gives "null", so the value is
            // never empty once a frame answered; an empty value means this target had no such
            // frame and the loop tries the next.
            value = reply.ok && !reply.result.contains("exceptionDetails") && result.contains("value")
                        ? result["value"].dump()
                        : "null";
        }
        // Detaches without waiting for the reply, whether or not a frame was found.
        devTools->post("Target.detachFromTarget", {{"sessionId", session}});
        if (!value.empty())
            return value;
    }
    return "";
}

std::string frameUntil(const std::string& address, const std::string& expression, const std::string& expected)
{
    std::string last;
    // The timeout is not reported; the caller compares the returned last value with what it
    // expected.
    pumpUntil([&] {
        last = evaluateInFrame(address, expression);
        return last == expected;
    });
    return last;
}

bool frameIsTarget(const std::string& address)
{
    const std::shared_ptr<DevToolsConnection> devTools = probeConnection();
    if (!devTools)
        return false;
    for (const json& target : targets(*devTools))
        if (target.value("type", "") == "iframe" && target.value("url", "") == address)
            return true;
    return false;
}

} // namespace chromiumtest
