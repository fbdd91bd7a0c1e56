#include "webview2/chromium/Page.h"

using nlohmann::json;

namespace {

// Frames up to this size: the page's viewport (the view's bounds) decides.
constexpr int SCREENCAST_MAX_SIZE = 4096;
constexpr int SCREENCAST_QUALITY = 80;

// Replaces window.close in every top document: a page may close its view whatever its history.
const std::string CLOSE_SCRIPT = std::string("if (window === window.top) window.close = function () { ") +
                                 CLOSE_BINDING + "(''); };";

std::string text(const json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// When the browser made a frame (seconds), 0 when it does not say.
double frameTimestamp(const json& params)
{
    const auto metadata = params.find("metadata");
    if (metadata == params.end() || !metadata->is_object())
        return 0;
    const auto stamp = metadata->find("timestamp");
    return stamp != metadata->end() && stamp->is_number() ? stamp->get<double>() : 0;
}

// Frames the browser runs as targets of their own are attached to as they appear, and held
// until set up. Other targets the page makes (its workers) are let go on at once.
const json AUTO_ATTACH = {{"autoAttach", true}, {"waitForDebuggerOnStart", true}, {"flatten", true}};
constexpr const char* FRAME_TARGET = "iframe";

// A callback that calls `callback` the first time only: a task's callback and its refusal
// share one, so whichever comes first is the one heard.
template <class... Args>
std::function<void(Args...)> once(std::function<void(Args...)> callback)
{
    auto held = std::make_shared<std::function<void(Args...)>>(std::move(callback));
    return [held](Args... args) {
        std::function<void(Args...)> call = std::move(*held);
        *held = nullptr;
        if (call)
            call(args...);
    };
}

bool browserLoads(const std::string& uri)
{
    return uri.compare(0, 7, "http://") == 0 || uri.compare(0, 8, "https://") == 0 || uri.compare(0, 5, "file:") == 0;
}

} // namespace

Page::Page(std::shared_ptr<Browser> browser, FrameSink frames)
    : browser(std::move(browser)), devTools(this->browser->connection()), frames(std::move(frames)),
      sound([this](const std::string& method, const json& params, const std::string& session) {
          return commandIn(session, method, params);
      })
{
}

void Page::queue(std::function<void(Page&)> task, std::function<void(HRESULT)> refused)
{
    worker.push([self = shared_from_this(), task = std::move(task), refused = std::move(refused)] {
        try {
            if (self->state() == PAGE_FAILED) {
                if (refused)
                    refused(PAGE_FAILED);
                return;
            }
            task(*self);
        } catch (...) {
            self->fail();
            if (refused)
                refused(PAGE_FAILED);
        }
    });
}

HRESULT Page::state() const
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (failed)
            return PAGE_FAILED;
    }
    return devTools && devTools->alive() ? S_OK : BROWSER_GONE;
}

HRESULT Page::outcome(HRESULT result) const
{
    const HRESULT now = state();
    return FAILED(now) ? now : result;
}

void Page::fail()
{
    std::set<std::string> sessions;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (failed)
            return;
        failed = true;
        // A navigation under way ends, failed, as when the browser goes; the observer's own
        // failure changes nothing more.
        try {
            if (tracker)
                report(tracker->onDisconnected());
        } catch (...) {
        }
        observer = nullptr;
        sessions.swap(frameSessions);
    }
    if (!devTools)
        return;
    forgetSessions(std::move(sessions));
    if (!browserContextId.empty())
        devTools->post("Target.disposeBrowserContext", {{"browserContextId", browserContextId}});
}

void Page::forgetSessions(std::set<std::string> sessions)
{
    if (!sessionId.empty())
        sessions.insert(sessionId);
    for (const std::string& session : sessions)
        forgetSession(session);
}

void Page::forgetSession(const std::string& session)
{
    devTools->forget(session);
    sound.forget(session);
}

DevToolsReply Page::command(const std::string& method, const json& params)
{
    return commandIn(sessionId, method, params);
}

DevToolsReply Page::commandIn(const std::string& session, const std::string& method, const json& params)
{
    if (!devTools) {
        DevToolsReply none;
        none.error = "no browser";
        return none;
    }
    return devTools->call(method, params, session);
}

void Page::start(int width, int height, std::function<void(HRESULT)> done)
{
    auto reply = once(std::move(done));
    queue([width, height, reply](Page& page) { reply(page.outcome(page.open(width, height))); }, reply);
}

HRESULT Page::open(int width, int height)
{
    if (!devTools || !devTools->alive())
        return BROWSER_GONE;
    // Disposed by the browser as well should this connection drop.
    DevToolsReply reply = devTools->call("Target.createBrowserContext", {{"disposeOnDetach", true}});
    if (!reply.ok)
        return BROWSER_GONE;
    browserContextId = text(reply.result, "browserContextId");
    reply = devTools->call("Target.createTarget", {{"url", "about:blank"},
                                                   {"browserContextId", browserContextId},
                                                   {"width", width},
                                                   {"height", height},
                                                   {"newWindow", true}});
    if (!reply.ok)
        return E_FAIL;
    const std::string targetId = text(reply.result, "targetId");
    reply = devTools->call("Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}});
    if (!reply.ok)
        return E_FAIL;
    {
        std::lock_guard<std::mutex> lock(mutex);
        sessionId = text(reply.result, "sessionId");
        // A page's main frame has the id of its target.
        tracker = std::make_unique<NavigationTracker>(targetId);
    }
    listen(sessionId);
    // Bindings report their calls only to a session with the runtime domain on. The page
    // starts hidden: no screencast until shown.
    const bool ready = command("Page.enable").ok && command("Network.enable").ok && command("Runtime.enable").ok &&
                       command("Runtime.addBinding", {{"name", CLOSE_BINDING}}).ok &&
                       command("Page.addScriptToEvaluateOnNewDocument", {{"source", CLOSE_SCRIPT}}).ok &&
                       sound.follow(sessionId) && command("Target.setAutoAttach", AUTO_ATTACH).ok &&
                       command("Emulation.setDeviceMetricsOverride",
                               {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}})
                           .ok;
    return ready ? S_OK : (devTools->alive() ? E_FAIL : BROWSER_GONE);
}

void Page::listen(const std::string& session)
{
    std::weak_ptr<Page> weak = shared_from_this();
    devTools->listen(session, [weak, session](const std::string& method, const json& params) {
        if (std::shared_ptr<Page> page = weak.lock())
            page->heard(session, method, params);
    });
}

void Page::heard(const std::string& session, const std::string& method, const json& params)
{
    try {
        if (session == sessionId)
            onEvent(method, params);
        else
            onFrameTarget(method, params);
    } catch (...) {
        fail();
    }
}

void Page::onFrameTarget(const std::string& method, const json& params)
{
    const std::string session = text(params, "sessionId");
    if (session.empty())
        return;
    if (method == "Target.detachedFromTarget") {
        {
            std::lock_guard<std::mutex> lock(mutex);
            frameSessions.erase(session);
        }
        forgetSession(session);
        return;
    }
    if (method != "Target.attachedToTarget")
        return;
    const auto target = params.find("targetInfo");
    if (target == params.end() || !target->is_object() || text(*target, "type") != FRAME_TARGET) {
        devTools->post("Runtime.runIfWaitingForDebugger", json::object(), session);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (closed || failed)
            return;
        frameSessions.insert(session);
    }
    listen(session);
    queue([session](Page& page) { page.setUpFrame(session); });
}

void Page::setUpFrame(const std::string& session)
{
    // The frame waits until its documents follow the view's sound and its own frames of
    // other sites are attached to as well.
    if (commandIn(session, "Page.enable", json::object()).ok && sound.follow(session))
        commandIn(session, "Target.setAutoAttach", AUTO_ATTACH);
    commandIn(session, "Runtime.runIfWaitingForDebugger", json::object());
}

void Page::startScreencast()
{
    command("Page.startScreencast", {{"format", "jpeg"},
                                     {"quality", SCREENCAST_QUALITY},
                                     {"maxWidth", SCREENCAST_MAX_SIZE},
                                     {"maxHeight", SCREENCAST_MAX_SIZE}});
}

void Page::observe(PageObserver* newObserver)
{
    std::lock_guard<std::mutex> lock(mutex);
    observer = newObserver;
}

void Page::report(const std::vector<NavigationEvent>& events)
{
    // Under the lock: once observe(nullptr) returns, no report reaches the old observer.
    for (const NavigationEvent& event : events)
        if (observer)
            observer->navigationEvent(event);
}

void Page::onEvent(const std::string& method, const json& params)
{
    if (method == "Page.screencastFrame") {
        onFrame(params);
        return;
    }
    if (method == "Target.attachedToTarget" || method == "Target.detachedFromTarget") {
        onFrameTarget(method, params);
        return;
    }
    if (method == "Page.loadEventFired") {
        // The browser can miss a new document's first picture while its screencast moves
        // over to it (seen under load), and a still page makes no other: a screencast
        // started afresh sends the page as it is now.
        queue([](Page& page) {
            if (!page.screencasting)
                return;
            page.command("Page.stopScreencast");
            page.startScreencast();
        });
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (method == "Fetch.requestPaused") {
        const auto request = params.find("request");
        const std::string uri = request != params.end() && request->is_object() ? text(*request, "url") : "";
        if (observer)
            observer->resourceRequested(text(params, "requestId"), uri);
        else
            settleRequest(text(params, "requestId"), uri);
    } else if (method == "Runtime.bindingCalled") {
        if (text(params, "name") == CLOSE_BINDING && observer)
            observer->closeRequested();
    } else if (method == DISCONNECTED_EVENT) {
        if (tracker)
            report(tracker->onDisconnected());
    } else if (tracker) {
        report(tracker->onEvent(method, params));
    }
}

void Page::onFrame(const json& params)
{
    // Acknowledged on arrival: the browser skips, and never makes again, a frame it makes
    // while three are unacknowledged, so holding them until painted could lose a still
    // page's last frame. The frame window paints only the newest anyway.
    const auto number = params.find("sessionId");
    if (devTools)
        devTools->post("Page.screencastFrameAck",
                       {{"sessionId", number != params.end() && number->is_number_integer() ? number->get<int>() : 0}},
                       sessionId);
    // Frames are encoded side by side and may arrive out of order: one made before the
    // newest shown is stale.
    const double stamp = frameTimestamp(params);
    if (stamp < newestFrame)
        return;
    newestFrame = stamp;
    frames(text(params, "data"));
}

void Page::navigate(const std::string& uri)
{
    queue([uri](Page& page) {
        const DevToolsReply reply = page.command("Page.navigate", {{"url", uri}});
        if (!reply.ok)
            return;
        std::lock_guard<std::mutex> lock(page.mutex);
        if (page.tracker)
            page.report(page.tracker->onNavigateResult(uri, reply.result));
    });
}

void Page::evaluate(const std::string& script, std::function<void(HRESULT, const std::string&)> done)
{
    auto reply = once(std::move(done));
    queue(
        [script, reply](Page& page) {
            const DevToolsReply answer =
                page.command("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}});
            if (!answer.ok) {
                reply(page.outcome(E_FAIL), "null");
                return;
            }
            // A thrown script, or a value without a JSON form, reads as null.
            const json result = answer.result.value("result", json::object());
            const auto value = result.find("value");
            const bool thrown = answer.result.contains("exceptionDetails");
            reply(page.outcome(S_OK), thrown || value == result.end()
                                          ? "null"
                                          : value->dump(-1, ' ', false, json::error_handler_t::replace));
        },
        [reply](HRESULT failure) { reply(failure, "null"); });
}

void Page::resize(int width, int height)
{
    queue([width, height](Page& page) {
        page.command("Emulation.setDeviceMetricsOverride",
                     {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
    });
}

void Page::setBackground(int red, int green, int blue, double alpha)
{
    queue([=](Page& page) {
        page.command("Emulation.setDefaultBackgroundColorOverride",
                     {{"color", {{"r", red}, {"g", green}, {"b", blue}, {"a", alpha}}}});
    });
}

void Page::setUserAgent(const std::string& userAgent)
{
    queue([userAgent](Page& page) { page.command("Network.setUserAgentOverride", {{"userAgent", userAgent}}); });
}

void Page::setMuted(bool muted)
{
    queue([muted](Page& page) { page.sound.setMuted(muted); });
}

void Page::showFrames(bool shown)
{
    queue([shown](Page& page) {
        if (page.screencasting == shown)
            return;
        page.screencasting = shown;
        if (shown)
            page.startScreencast();
        else
            page.command("Page.stopScreencast");
    });
}

void Page::interceptRequests(const json& patterns)
{
    queue([patterns](Page& page) { page.command("Fetch.enable", {{"patterns", patterns}}); });
}

void Page::settleRequest(const std::string& requestId, const std::string& uri)
{
    if (!devTools)
        return;
    if (browserLoads(uri))
        devTools->post("Fetch.continueRequest", {{"requestId", requestId}}, sessionId);
    else
        devTools->post("Fetch.failRequest", {{"requestId", requestId}, {"errorReason", "Failed"}}, sessionId);
}

void Page::close()
{
    std::set<std::string> sessions;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (closed)
            return;
        closed = true;
        observer = nullptr;
        sessions.swap(frameSessions);
    }
    // Also after a failure: whatever of the page is left goes.
    worker.push([self = shared_from_this(), sessions] {
        if (!self->devTools || self->browserContextId.empty())
            return;
        self->forgetSessions(sessions);
        self->devTools->call("Target.disposeBrowserContext", {{"browserContextId", self->browserContextId}});
    });
}
