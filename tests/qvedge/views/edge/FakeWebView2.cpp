/*
 * Provides a fake WebView2 runtime so view tests run without a browser. Constructing FakeRuntime
 * makes it the current instance, swaps createWebView2Environment for its own entry and creates a
 * message-only window. Every asynchronous completion is stored with post and only runs when the
 * test pumps it through runPending or runOne, on the test's thread and in posting order. The fake
 * environment, controllers, views and settings write each call to the journal as "#k text", where
 * k is the controller's index. Tests read these calls back with callsOf, called and count, and set
 * results ahead of time through knobs.
 */
#include "tests/qvedge/views/edge/FakeWebView2.h"

#include <objbase.h>

#include <cstring>

// Set by the constructor and cleared by the destructor; every fake dereferences it unchecked, so
// fakes may only be called while a FakeRuntime is alive.
FakeRuntime* FakeRuntime::current = nullptr;

namespace {

// Private message id; each posted one lets windowProc run one queued task.
constexpr UINT WM_FAKE_TASK = WM_APP + 50;
constexpr const char* FAKE_WINDOW_CLASS = "QuorvelFakeWebView2Runtime";

// Takes over the single reference a new FakeObject starts with, without adding one, so the
// returned pointer is the only owner and releasing it deletes the object.
template <class T>
ComPtr<T> adopt(T* object)
{
    ComPtr<T> pointer;
    *pointer.ReleaseAndGetAddressOf() = object;
    return pointer;
}

// A copyable reference for the posted tasks (std::function copies what it holds).
template <class T>
class SharedRef {
public:
    // Each instance and each copy holds its own reference, so a task copied inside std::function
    // keeps the object alive until the last copy is destroyed. Copy assignment is deleted because
    // it would have to drop the old reference.
    explicit SharedRef(T* object) : object(object) { object->AddRef(); }
    SharedRef(const SharedRef& other) : object(other.object) { object->AddRef(); }
    SharedRef& operator=(const SharedRef&) = delete;
    ~SharedRef() { object->Release(); }
    T* operator->() const { return object; }
    T* Get() const { return object; }

private:
    T* object;
};

// Tags the line with the controller index; for example note(2, "Close") appends "#2 Close".
void note(size_t k, const std::string& line)
{
    FakeRuntime::current->journal.push_back("#" + std::to_string(k) + " " + line);
}

// Allocates with CoTaskMemAlloc, including the terminator, so the caller frees the string as a COM
// out-string. An empty text yields a one-character buffer. On allocation failure *out stays null
// and nothing is handed out.
HRESULT copyText(const std::wstring& text, LPWSTR* out)
{
    *out = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!*out)
        return E_OUTOFMEMORY;
    std::memcpy(*out, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    FakeRuntime::current->handOut(*out);
    return S_OK;
}

// A COM object of one interface chain, answering the ids answers() accepts.
template <class I>
class FakeObject : public I {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // A null out pointer gives E_POINTER before anything else; an unknown id leaves *out null.
        if (!IsEqualIID(iid, __uuidof(IUnknown)) && !answers(iid))
            return E_NOINTERFACE;
        AddRef();
        *out = static_cast<I*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count; }
    // The count starts at 1 and the destructor is protected, so deletion happens only here, when
    // the last reference goes.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --count;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~FakeObject() = default;
    virtual bool answers(REFIID iid) const = 0;

private:
    ULONG count = 1;
};

// Journals each setting that is written; every getter except get_UserAgent returns E_NOTIMPL.
class FakeSettings final : public FakeObject<ICoreWebView2Settings5> {
public:
    explicit FakeSettings(size_t k) : k(k) {}
    HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL on) override
    {
        note(k, "put_AreDefaultContextMenusEnabled " + std::to_string(on));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL on) override
    {
        note(k, "put_IsZoomControlEnabled " + std::to_string(on));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_UserAgent(LPWSTR* agent) override
    {
        note(k, "get_UserAgent");
        const FakeRuntimeKnobs& knobs = FakeRuntime::current->knobs;
        // A failing knob makes the call return that HRESULT with a null agent; otherwise the
        // caller receives its own copy of knobs.userAgent.
        if (FAILED(knobs.getUserAgentResult)) {
            *agent = nullptr;
            return knobs.getUserAgentResult;
        }
        return copyText(knobs.userAgent, agent);
    }
    HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR agent) override
    {
        note(k, "put_UserAgent '" + journalText(agent) + "'");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_IsPinchZoomEnabled(BOOL on) override
    {
        note(k, "put_IsPinchZoomEnabled " + std::to_string(on));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsPinchZoomEnabled(BOOL*) override { return E_NOTIMPL; }

private:
    // The base settings id is always accepted. Settings2 and Settings5 are accepted only when
    // their knobs allow, so a test can make the query for a newer interface fail.
    bool answers(REFIID iid) const override
    {
        const FakeRuntimeKnobs& knobs = FakeRuntime::current->knobs;
        return IsEqualIID(iid, __uuidof(ICoreWebView2Settings)) ||
               (knobs.answersSettings2 && IsEqualIID(iid, __uuidof(ICoreWebView2Settings2))) ||
               (knobs.answersSettings5 && IsEqualIID(iid, __uuidof(ICoreWebView2Settings5)));
    }
    size_t k;
};

class FakeRequest final : public FakeObject<ICoreWebView2WebResourceRequest> {
public:
    explicit FakeRequest(std::wstring uri) : uri(std::move(uri)) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override { return copyText(uri, out); }

private:
    bool answers(REFIID iid) const override { return IsEqualIID(iid, __uuidof(ICoreWebView2WebResourceRequest)); }
    std::wstring uri;
};

class FakeResourceArgs final : public FakeObject<ICoreWebView2WebResourceRequestedEventArgs> {
public:
    explicit FakeResourceArgs(std::wstring uri) : uri(std::move(uri)) {}
    // The new request's initial reference goes to the caller, following COM out-parameter
    // ownership.
    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override
    {
        *request = new FakeRequest(uri);
        return S_OK;
    }

private:
    bool answers(REFIID iid) const override
    {
        return IsEqualIID(iid, __uuidof(ICoreWebView2WebResourceRequestedEventArgs));
    }
    std::wstring uri;
};

class FakeCompletedArgs final : public FakeObject<ICoreWebView2NavigationCompletedEventArgs> {
public:
    explicit FakeCompletedArgs(bool success) : success(success) {}
    HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* out) override
    {
        *out = success;
        return S_OK;
    }
    // Reports CANNOT_CONNECT whether or not the navigation succeeded.
    HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) override
    {
        *status = COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT;
        return S_OK;
    }

private:
    bool answers(REFIID iid) const override
    {
        return IsEqualIID(iid, __uuidof(ICoreWebView2NavigationCompletedEventArgs));
    }
    bool success;
};

class FakeStartingArgs final : public FakeObject<ICoreWebView2NavigationStartingEventArgs> {
public:
    explicit FakeStartingArgs(bool redirected) : redirected(redirected) {}
    HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* out) override
    {
        *out = redirected;
        return S_OK;
    }
    // Always reports an empty URI.
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override { return copyText(L"", out); }

private:
    bool answers(REFIID iid) const override
    {
        return IsEqualIID(iid, __uuidof(ICoreWebView2NavigationStartingEventArgs));
    }
    bool redirected;
};

} // namespace

// Each handler slot keeps only the last handler registered for its event, and each event hands
// back a fixed token from 1 to 4. The view reads its controller's closed flag by reference, so
// closing the controller silences completions that are already queued.
class FakeWebView final : public FakeObject<ICoreWebView2_8> {
public:
    FakeWebView(size_t k, const bool& closed) : k(k), closed(closed) {}

    HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                     EventRegistrationToken* token) override
    {
        note(k, "add_NavigationStarting");
        // If knobs.addNavigationStartingResult fails, that HRESULT is returned and no handler is
        // stored.
        return keep(FakeRuntime::current->knobs.addNavigationStartingResult, navigationStarting, handler, token, 1);
    }
    HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                                      EventRegistrationToken* token) override
    {
        note(k, "add_NavigationCompleted");
        return keep(FakeRuntime::current->knobs.addNavigationCompletedResult, navigationCompleted, handler, token, 2);
    }
    HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri,
                                                            COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override
    {
        note(k, "AddWebResourceRequestedFilter " + journalText(uri) + " " + std::to_string(context));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                       EventRegistrationToken* token) override
    {
        note(k, "add_WebResourceRequested");
        return keep(FakeRuntime::current->knobs.addWebResourceRequestedResult, resourceRequested, handler, token, 3);
    }
    HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(ICoreWebView2WindowCloseRequestedEventHandler* handler,
                                                       EventRegistrationToken* token) override
    {
        note(k, "add_WindowCloseRequested");
        // Registering this handler never fails.
        return keep(S_OK, closeRequested, handler, token, 4);
    }
    // Each call creates a new settings object for the same index, or fails with E_NOINTERFACE when
    // knobs.hasSettings is off.
    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override
    {
        note(k, "get_Settings");
        if (!FakeRuntime::current->knobs.hasSettings) {
            *settings = nullptr;
            return E_NOINTERFACE;
        }
        *settings = new FakeSettings(k);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override
    {
        note(k, "Navigate " + journalText(uri));
        return completeLater(uri);
    }
    HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) override
    {
        note(k, "NavigateToString " + journalText(html));
        return completeLater(html);
    }
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override
    {
        note(k, "ExecuteScript " + journalText(script));
        // The handler is kept alive until the task runs; the task reports S_OK with the result
        // text "null" unless the controller was closed in the meantime.
        SharedRef<ICoreWebView2ExecuteScriptCompletedHandler> kept(handler);
        const bool& isClosed = closed;
        FakeRuntime::current->post([kept, &isClosed]() {
            if (!isClosed)
                kept->Invoke(S_OK, L"null");
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override { return copyText(L"", uri); }
    HRESULT STDMETHODCALLTYPE put_IsMuted(BOOL muted) override
    {
        note(k, "put_IsMuted " + std::to_string(muted));
        // The stored value is what get_IsMuted reports back.
        isMuted = muted;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsMuted(BOOL* muted) override
    {
        *muted = isMuted;
        return S_OK;
    }

    ComPtr<ICoreWebView2NavigationStartingEventHandler> navigationStarting;
    ComPtr<ICoreWebView2NavigationCompletedEventHandler> navigationCompleted;
    ComPtr<ICoreWebView2WebResourceRequestedEventHandler> resourceRequested;
    ComPtr<ICoreWebView2WindowCloseRequestedEventHandler> closeRequested;

    // Returns E_FAIL when no completion handler is registered. Otherwise it passes this view as
    // sender with fresh arguments, which are released once Invoke returns.
    HRESULT fireCompleted(bool success)
    {
        if (!navigationCompleted)
            return E_FAIL;
        ComPtr<ICoreWebView2NavigationCompletedEventArgs> args = adopt<ICoreWebView2NavigationCompletedEventArgs>(
            new FakeCompletedArgs(success));
        return navigationCompleted->Invoke(this, args.Get());
    }

private:
    // On a failing result neither the slot nor the token is touched; on success the slot replaces
    // any earlier handler.
    template <class H>
    HRESULT keep(HRESULT result, ComPtr<H>& slot, H* handler, EventRegistrationToken* token, INT64 value)
    {
        if (FAILED(result))
            return result;
        slot.Reset(handler);
        token->value = value;
        return S_OK;
    }
    // Null or empty text returns E_INVALIDARG and posts nothing. For example, with
    // completeNavigations on and navigationSucceeds off, Navigate returns S_OK and a later runOne
    // invokes the completion handler with IsSuccess FALSE. The success value is read when Navigate
    // is called, not when the task runs.
    HRESULT completeLater(LPCWSTR text)
    {
        if (!text || !*text)
            return E_INVALIDARG;
        if (FakeRuntime::current->knobs.completeNavigations) {
            const bool success = FakeRuntime::current->knobs.navigationSucceeds;
            // Holding a reference keeps the view alive until the posted completion has run.
            SharedRef<FakeWebView> self(this);
            const bool& isClosed = closed;
            FakeRuntime::current->post([self, success, &isClosed]() {
                if (!isClosed)
                    self->fireCompleted(success);
            });
        }
        return S_OK;
    }
    // ICoreWebView2 is always accepted; ICoreWebView2_8 is accepted only when
    // knobs.answersWebView8 is set.
    bool answers(REFIID iid) const override
    {
        return IsEqualIID(iid, __uuidof(ICoreWebView2)) ||
               (FakeRuntime::current->knobs.answersWebView8 && IsEqualIID(iid, __uuidof(ICoreWebView2_8)));
    }

    size_t k;
    const bool& closed;
    BOOL isMuted = FALSE;
};

class FakeController final : public FakeObject<ICoreWebView2Controller2> {
public:
    // closed is declared before webView, so the flag already exists when the new view binds its
    // reference to it.
    explicit FakeController(size_t k) : k(k), webView(adopt(new FakeWebView(k, closed))) {}

    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** core) override
    {
        note(k, "get_CoreWebView2");
        // An optional hook runs first, letting a test act in the middle of this call.
        if (FakeRuntime::current->knobs.raiseInGetCoreWebView2)
            FakeRuntime::current->knobs.raiseInGetCoreWebView2();
        const HRESULT result = FakeRuntime::current->knobs.getCoreWebView2Result;
        if (FAILED(result)) {
            *core = nullptr;
            return result;
        }
        // On success every call returns the same view with one more reference for the caller.
        webView->AddRef();
        *core = webView.Get();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT r) override
    {
        note(k, "put_Bounds " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                    "," + std::to_string(r.bottom));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Bounds(RECT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override
    {
        note(k, "put_IsVisible " + std::to_string(visible));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL*) override { return E_NOTIMPL; }
    // Only sets the flag that queued completions check; registered handlers stay in place, and
    // each Close adds its own journal line.
    HRESULT STDMETHODCALLTYPE Close() override
    {
        note(k, "Close");
        closed = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) override
    {
        note(k, "get_DefaultBackgroundColor");
        *color = FakeRuntime::current->knobs.defaultBackground;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR c) override
    {
        note(k, "put_DefaultBackgroundColor " + std::to_string(c.A) + "," + std::to_string(c.R) + "," +
                    std::to_string(c.G) + "," + std::to_string(c.B));
        return S_OK;
    }

    size_t k;
    bool closed = false;
    ComPtr<FakeWebView> webView;

private:
    bool answers(REFIID iid) const override
    {
        return IsEqualIID(iid, __uuidof(ICoreWebView2Controller)) ||
               (FakeRuntime::current->knobs.answersController2 && IsEqualIID(iid, __uuidof(ICoreWebView2Controller2)));
    }
};

namespace {

class FakeEnvironment final : public FakeObject<ICoreWebView2Environment> {
public:
    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override
    {
        FakeRuntime& runtime = *FakeRuntime::current;
        // The index is the list size before the push, so controllers are numbered 0, 1, 2 in
        // creation order. A call that fails synchronously is journaled under the index the next
        // controller will take.
        const size_t k = runtime.controllers.size();
        note(k, std::string("CreateCoreWebView2Controller ") + (parent ? "host" : "null"));
        // A synchronous failure stores no controller and posts nothing.
        if (FAILED(runtime.knobs.createControllerResult))
            return runtime.knobs.createControllerResult;
        ComPtr<FakeController> made = adopt(new FakeController(k));
        SharedRef<FakeController> controller(made.Get());
        runtime.controllers.push_back(std::move(made));
        SharedRef<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> kept(handler);
        // A failing controllerResult passes a null controller to the handler, yet the controller
        // stays in the list.
        const HRESULT result = runtime.knobs.controllerResult;
        runtime.post([kept, controller, result]() {
            kept->Invoke(result, SUCCEEDED(result) ? controller.Get() : nullptr);
        });
        return S_OK;
    }

private:
    bool answers(REFIID iid) const override { return IsEqualIID(iid, __uuidof(ICoreWebView2Environment)); }
};

} // namespace

// Keeps the low byte of each character, so only ASCII text reads back unchanged; null gives an
// empty string.
std::string journalText(const wchar_t* text)
{
    std::string narrow;
    for (; text && *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

FakeRuntime::FakeRuntime()
{
    current = this;
    // The previous entry is saved so the destructor can put it back.
    savedEntry = createWebView2Environment;
    createWebView2Environment = entry;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = FAKE_WINDOW_CLASS;
    // If the class is already registered from an earlier runtime, this call fails, and window
    // creation still uses the existing class.
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, FAKE_WINDOW_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
}

// Queued tasks are dropped first because they hold references to handlers and views and read
// controllers' closed flags. Any task messages still queued are then removed before the
// controllers are released and the entry is restored.
FakeRuntime::~FakeRuntime()
{
    tasks.clear();
    DestroyWindow(window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_FAKE_TASK, WM_FAKE_TASK, PM_REMOVE)) {
    }
    controllers.clear();
    createWebView2Environment = savedEntry;
    current = nullptr;
}

// Clearing the controllers makes the next created controller take index 0 again.
void FakeRuntime::restart()
{
    journal.clear();
    controllers.clear();
}

// Counts each string given out and passes its pointer to texts.follow.
void FakeRuntime::handOut(const void* text)
{
    ++handedOut;
    texts.follow(text);
}

// One message is posted per task, and windowProc runs the front task once per message, so tasks
// run in posting order.
void FakeRuntime::post(std::function<void()> task)
{
    tasks.push_back(std::move(task));
    PostMessageA(window, WM_FAKE_TASK, 0, 0);
}

LRESULT CALLBACK FakeRuntime::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FAKE_TASK && current && !current->tasks.empty()) {
        // The task is moved out and popped before it runs, so a task that posts more tasks only
        // appends behind itself and never runs twice.
        std::function<void()> task = std::move(current->tasks.front());
        current->tasks.pop_front();
        task();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Tasks may post further tasks, so it pumps in rounds until nothing is pending. The cap of 1000
// rounds ends a chain that keeps posting.
void FakeRuntime::runPending()
{
    for (int round = 0; round < 1000 && hasPending(); ++round) {
        MSG msg;
        while (PeekMessageA(&msg, window, WM_FAKE_TASK, WM_FAKE_TASK, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

// Runs at most one task and returns false when none is queued, so a test can stop partway through
// a chain.
bool FakeRuntime::runOne()
{
    MSG msg;
    if (!PeekMessageA(&msg, window, WM_FAKE_TASK, WM_FAKE_TASK, PM_REMOVE))
        return false;
    DispatchMessageA(&msg);
    return true;
}

// Records the call count, whether a browser folder was given, the user data folder (empty for
// null) and any additional browser arguments.
HRESULT STDMETHODCALLTYPE FakeRuntime::entry(PCWSTR browserFolder, PCWSTR userData,
                                             ICoreWebView2EnvironmentOptions* options,
                                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler)
{
    FakeRuntime& runtime = *current;
    ++runtime.entryCalls;
    runtime.browserFolderGiven = browserFolder != nullptr;
    runtime.userDataFolder = userData ? userData : L"";
    LPWSTR arguments = nullptr;
    if (options && SUCCEEDED(options->get_AdditionalBrowserArguments(&arguments)) && arguments)
        runtime.browserArguments = arguments;
    CoTaskMemFree(arguments);
    // A failing entryResult returns synchronously and posts nothing. Otherwise the environment is
    // made inside the task, and a failing environmentResult passes null to the handler.
    if (FAILED(runtime.knobs.entryResult))
        return runtime.knobs.entryResult;
    SharedRef<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> kept(handler);
    const HRESULT result = runtime.knobs.environmentResult;
    runtime.post([kept, result]() {
        ComPtr<ICoreWebView2Environment> environment = adopt<ICoreWebView2Environment>(new FakeEnvironment());
        kept->Invoke(result, SUCCEEDED(result) ? environment.Get() : nullptr);
    });
    return S_OK;
}

// The prefix includes the space, so for k = 1 the line "#1 Close" yields "Close" while "#10 Close"
// is not matched.
std::vector<std::string> FakeRuntime::callsOf(size_t k) const
{
    const std::string prefix = "#" + std::to_string(k) + " ";
    std::vector<std::string> lines;
    for (const std::string& line : journal) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

bool FakeRuntime::called(size_t k, const std::string& line) const
{
    for (const std::string& call : callsOf(k)) {
        if (call == line)
            return true;
    }
    return false;
}

size_t FakeRuntime::count(const std::string& line) const
{
    size_t n = 0;
    for (const std::string& call : journal) {
        const size_t blank = call.find(' ');
        if (blank != std::string::npos && call.substr(blank + 1) == line)
            ++n;
    }
    return n;
}

// at() throws std::out_of_range for an unknown index, and the call is only valid after a handler
// has been stored through add_WebResourceRequested.
HRESULT FakeRuntime::fireResourceRequest(size_t k, const std::wstring& uri)
{
    FakeWebView& view = *controllers.at(k)->webView.Get();
    ComPtr<ICoreWebView2WebResourceRequestedEventArgs> args =
        adopt<ICoreWebView2WebResourceRequestedEventArgs>(new FakeResourceArgs(uri));
    return view.resourceRequested->Invoke(&view, args.Get());
}

HRESULT FakeRuntime::fireNavigationCompleted(size_t k, bool success)
{
    // Unlike posted completions, this fires even after the controller was closed, and returns
    // E_FAIL when no handler is registered.
    return controllers.at(k)->webView->fireCompleted(success);
}

HRESULT FakeRuntime::fireNavigationStarting(size_t k, bool redirected)
{
    FakeWebView& view = *controllers.at(k)->webView.Get();
    ComPtr<ICoreWebView2NavigationStartingEventArgs> args =
        adopt<ICoreWebView2NavigationStartingEventArgs>(new FakeStartingArgs(redirected));
    return view.navigationStarting->Invoke(&view, args.Get());
}

HRESULT FakeRuntime::fireWindowCloseRequested(size_t k)
{
    FakeWebView& view = *controllers.at(k)->webView.Get();
    // The close-request handler receives null arguments.
    return view.closeRequested->Invoke(&view, nullptr);
}
