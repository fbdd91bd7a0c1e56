/*
 * A DevTools client over one socket. open starts a reader thread that keeps the connection alive;
 * it parses each incoming JSON message and either completes the pending call whose id it carries
 * or hands the event to the listener registered for its session id. call sends with a fresh id,
 * parks a Pending in the shared map and waits on the condition variable for the reply, a timeout
 * or the disconnect; post sends without waiting. When the socket stops receiving, every pending
 * call fails with "connection lost", the listeners are removed and each hears the disconnect
 * event, and later sends fail.
 */
#include "webview2/chromium/DevToolsConnection.h"

#include <chrono>
#include <vector>

using nlohmann::json;

namespace {

constexpr const char* CONNECTION_LOST = "connection lost";
constexpr const char* NO_REPLY = "no reply in time";

} // namespace

std::shared_ptr<DevToolsConnection> DevToolsConnection::open(unsigned short port, const std::string& path)
{
    std::shared_ptr<DevToolsConnection> connection(new DevToolsConnection());
    if (!connection->socket.open(port, path))
        return nullptr;
    // The reader keeps the connection alive until the browser closes it.
    auto* held = new std::shared_ptr<DevToolsConnection>(connection);
    // The heap shared_ptr is the reader's reference and readerMain frees it when read returns,
    // which may release the last reference; if no thread can be made, it is freed here.
    HANDLE thread = CreateThread(nullptr, 0, readerMain, held, 0, &connection->readerThreadId);
    if (!thread) {
        delete held;
        return nullptr;
    }
    CloseHandle(thread);
    return connection;
}

DWORD WINAPI DevToolsConnection::readerMain(void* self)
{
    std::unique_ptr<std::shared_ptr<DevToolsConnection>> held(static_cast<std::shared_ptr<DevToolsConnection>*>(self));
    (*held)->read();
    return 0;
}

void DevToolsConnection::read()
{
    std::string message;
    while (socket.receive(message))
        dispatch(message);
    disconnected();
}

void DevToolsConnection::dispatch(const std::string& message)
{
    // Parsing with exceptions off turns malformed text into a value that is not an object, so that
    // message is dropped.
    const json parsed = json::parse(message, nullptr, false);
    if (!parsed.is_object())
        return;
    try {
        const auto id = parsed.find("id");
        // A message with an integer id is a reply; one whose id is not pending, such as a reply to
        // post or to a call that already timed out, is ignored.
        if (id != parsed.end() && id->is_number_integer()) {
            std::lock_guard<std::mutex> lock(mutex);
            const auto waiting = pending.find(id->get<int>());
            if (waiting == pending.end())
                return;
            DevToolsReply& reply = waiting->second->reply;
            const auto error = parsed.find("error");
            // An error member of any shape makes the reply fail; its message is read only when the
            // member is an object.
            reply.ok = error == parsed.end();
            if (reply.ok)
                reply.result = parsed.value("result", json::object());
            else
                reply.error = error->is_object() ? error->value("message", std::string()) : std::string();
            // done is set and the entry erased under the lock before the notify, so the waiting
            // call finds its reply however late it wakes.
            waiting->second->done = true;
            pending.erase(waiting);
            changed.notify_all();
            return;
        }
        const std::string method = parsed.value("method", std::string());
        if (method.empty())
            return;
        const std::string session = parsed.value("sessionId", std::string());
        // The listener is copied out and called without the lock held, so it may call send, listen
        // or forget.
        std::shared_ptr<DevToolsListener> listener;
        {
            std::lock_guard<std::mutex> lock(mutex);
            const auto found = listeners.find(session);
            if (found != listeners.end())
                listener = found->second;
        }
        if (listener)
            hear(session, listener, method, parsed.value("params", json::object()));
    } catch (...) {
        // A message of an unexpected shape is dropped.
    }
}

void DevToolsConnection::hear(const std::string& session, const std::shared_ptr<DevToolsListener>& listener,
                              const std::string& method, const json& params)
{
    try {
        (*listener)(method, params);
    } catch (...) {
        // A listener that throws hears nothing more; the others, and the connection, go on.
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = listeners.find(session);
        // The entry is removed only if the session still maps to this same listener, so a listener
        // registered again in the meantime is kept.
        if (found != listeners.end() && found->second == listener)
            listeners.erase(found);
    }
}

void DevToolsConnection::disconnected()
{
    std::map<std::string, std::shared_ptr<DevToolsListener>> heard;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // connected becomes false first, under the same lock, so a listen made during the
        // disconnect callbacks adds nothing.
        connected = false;
        for (auto& waiting : pending) {
            waiting.second->reply.error = CONNECTION_LOST;
            waiting.second->done = true;
        }
        pending.clear();
        heard.swap(listeners);
        changed.notify_all();
    }
    for (auto& listener : heard)
        hear(listener.first, listener.second, DISCONNECTED_EVENT, json::object());
}

int DevToolsConnection::send(const std::string& method, const json& params, const std::string& sessionId,
                             std::shared_ptr<Pending> waiting)
{
    json message = {{"method", method}, {"params", params}};
    if (!sessionId.empty())
        message["sessionId"] = sessionId;
    int id;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The Pending is registered before the message is sent, so a reply that arrives at once
        // still finds it; 0 is the failure value returned to callers.
        if (!connected)
            return 0;
        id = ++nextId;
        if (waiting)
            pending[id] = waiting;
    }
    message["id"] = id;
    // With the replace handler, invalid UTF-8 in strings is replaced instead of making dump throw.
    if (socket.send(message.dump(-1, ' ', false, json::error_handler_t::replace)))
        return id;
    std::lock_guard<std::mutex> lock(mutex);
    // On a failed send the id is withdrawn so that its Pending does not linger in the map.
    pending.erase(id);
    return 0;
}

DevToolsReply DevToolsConnection::call(const std::string& method, const json& params, const std::string& sessionId,
                                       DWORD timeoutMs)
{
    auto waiting = std::make_shared<Pending>();
    const int id = send(method, params, sessionId, waiting);
    if (id == 0) {
        DevToolsReply failed;
        failed.error = CONNECTION_LOST;
        return failed;
    }
    std::unique_lock<std::mutex> lock(mutex);
    // done is read under the same mutex that dispatch and disconnected set it under; on timeout
    // the entry is erased, so a late reply is ignored.
    if (!changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return waiting->done; })) {
        pending.erase(id);
        DevToolsReply late;
        late.error = NO_REPLY;
        return late;
    }
    return waiting->reply;
}

void DevToolsConnection::post(const std::string& method, const json& params, const std::string& sessionId)
{
    send(method, params, sessionId, nullptr);
}

void DevToolsConnection::listen(const std::string& sessionId, DevToolsListener listener)
{
    std::lock_guard<std::mutex> lock(mutex);
    // A listener added after the disconnect would never hear the disconnect event, so it is not
    // added.
    if (connected)
        listeners[sessionId] = std::make_shared<DevToolsListener>(std::move(listener));
}

void DevToolsConnection::forget(const std::string& sessionId)
{
    std::lock_guard<std::mutex> lock(mutex);
    listeners.erase(sessionId);
}

bool DevToolsConnection::alive() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return connected;
}

bool DevToolsConnection::onReaderThread() const
{
    // Browser::close uses this so that it does not wait on the reader thread for a disconnect that
    // only that thread can deliver.
    return GetCurrentThreadId() == readerThreadId;
}

bool DevToolsConnection::waitClosed(DWORD timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !connected; });
}
