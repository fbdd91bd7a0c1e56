#pragma once
// The browser side of one view: a page (target) in a browser context of its own, attached
// through a flat session of the browser's one connection, and a session for each of its
// frames that the browser runs as a target of its own (a frame from another site). Commands
// run in order on the page's own worker thread; events arrive on the connection's reader
// thread and go to the observer (navigations, resource requests, close requests) or to the
// frame sink (screencast frames, asked for only while the view is shown). An exception in
// the page's work or in its handling of an event ends the page's work: what waits on it and
// every later call fails with PAGE_FAILED.
#include "webview2/chromium/Browser.h"
#include "webview2/chromium/NavigationTracker.h"
#include "webview2/chromium/PageSound.h"
#include "webview2/chromium/TaskQueue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

// Told, on the reader thread, what the page does. It must not wait for the page's commands.
class PageObserver {
public:
    virtual void navigationEvent(const NavigationEvent& event) = 0;
    virtual void resourceRequested(const std::string& requestId, const std::string& uri) = 0;
    virtual void closeRequested() = 0;

protected:
    ~PageObserver() = default;
};

// The name of the page function window.close calls instead of closing.
constexpr const char* CLOSE_BINDING = "__quorvelClose";
// Every call of a page whose work ended on an unexpected error fails with this.
constexpr HRESULT PAGE_FAILED = E_UNEXPECTED;

class Page : public std::enable_shared_from_this<Page> {
public:
    // Takes the screencast's frames (Base64 of a JPEG), on the connection's reader thread.
    using FrameSink = std::function<void(std::string base64)>;

    Page(std::shared_ptr<Browser> browser, FrameSink frames);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Queues `open` on the worker and calls `done` there with its outcome.
    void start(int width, int height, std::function<void(HRESULT)> done);
    // Null stops every report.
    void observe(PageObserver* observer);
    // S_OK; PAGE_FAILED once the page's work has ended on an error; BROWSER_GONE once the
    // browser has gone.
    HRESULT state() const;

    // Each queued on the worker.
    void navigate(const std::string& uri);
    void evaluate(const std::string& script, std::function<void(HRESULT, const std::string&)> done);
    void resize(int width, int height);
    void setBackground(int red, int green, int blue, double alpha);
    void setUserAgent(const std::string& userAgent);
    void setMuted(bool muted);
    void interceptRequests(const nlohmann::json& patterns);
    // Frames are asked for only while the view is shown; starting the screencast sends the
    // page's current picture.
    void showFrames(bool shown);
    // Lets a paused request go on (http, https, file: a local page and its parts) or fails it
    // (any scheme the browser cannot load, "mem" among them), as the real runtime does with
    // one its handler left unanswered. Sent at once: the page's own commands may be waiting
    // for the request.
    void settleRequest(const std::string& requestId, const std::string& uri);
    // Stops the reports and disposes of the page's context (and with it the page).
    void close();

private:
    HRESULT open(int width, int height);
    void startScreencast();
    // To the page's own session, or to the session named.
    DevToolsReply command(const std::string& method, const nlohmann::json& params = nlohmann::json::object());
    DevToolsReply commandIn(const std::string& session, const std::string& method, const nlohmann::json& params);
    // Runs the task on the worker unless the page's work has ended; `refused` then gets the
    // failure instead, also when the task throws (it must bear being called after the
    // task's own callback: see once() in Page.cpp).
    void queue(std::function<void(Page&)> task, std::function<void(HRESULT)> refused = nullptr);
    // The call's own result, or the page's failure once its work has ended.
    HRESULT outcome(HRESULT result) const;
    void fail();
    // The page's own session and these frame sessions are heard no more.
    void forgetSessions(std::set<std::string> sessions);
    void forgetSession(const std::string& session);
    void listen(const std::string& session);
    void heard(const std::string& session, const std::string& method, const nlohmann::json& params);
    void onEvent(const std::string& method, const nlohmann::json& params);
    void onFrameTarget(const std::string& method, const nlohmann::json& params);
    void setUpFrame(const std::string& session);
    void report(const std::vector<NavigationEvent>& events);
    void onFrame(const nlohmann::json& params);

    const std::shared_ptr<Browser> browser;
    const std::shared_ptr<DevToolsConnection> devTools;
    const FrameSink frames;
    TaskQueue worker;
    PageSound sound;
    // Set by open before any event can arrive; read on every thread after it.
    std::string browserContextId;
    std::string sessionId;
    mutable std::mutex mutex;
    PageObserver* observer = nullptr;
    std::unique_ptr<NavigationTracker> tracker;
    // The sessions of the page's frames that are targets of their own.
    std::set<std::string> frameSessions;
    bool closed = false;
    bool failed = false;
    // Touched on the worker only.
    bool screencasting = false;
    // The making time of the newest frame delivered; touched by the connection's reader only.
    double newestFrame = 0;
};
