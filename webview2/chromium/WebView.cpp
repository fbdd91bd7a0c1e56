/*
 * Adapts one page to ICoreWebView2. Calls on the UI thread first check that the view is open and
 * the page usable, then hand the work to the page. The page's reports arrive on the connection's
 * reader thread and are posted to the view's dispatcher, where they are raised as WebView2 events.
 * Each posted task holds a reference to the view. Once the view is closed, pending tasks skip
 * their handlers, but an intercepted request is still settled. Protocol error texts map onto
 * WebView2 error statuses, and HTML strings become data addresses.
 */
#include "webview2/chromium/WebView.h"

#include "webview2/chromium/Base64.h"
#include "webview2/chromium/BrowserAddress.h"
#include "webview2/common/Dispatcher.h"
#include "webview2/common/EventArgs.h"
#include "webview2/common/OutParameter.h"
#include "webview2/common/ProviderText.h"

#include <cstring>

namespace {

constexpr const char* PAGE_TEXT_PREFIX = "data:text/html;charset=utf-8;base64,";

struct ErrorStatus {
    const char* errorText;
    COREWEBVIEW2_WEB_ERROR_STATUS status;
};

// Several texts share one status; for example, both timeout texts give TIMEOUT. Any text not
// listed gives UNKNOWN.
constexpr ErrorStatus ERROR_STATUSES[] = {
    {"net::ERR_TIMED_OUT", COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT},
    {"net::ERR_CONNECTION_TIMED_OUT", COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT},
    {"net::ERR_CONNECTION_ABORTED", COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED},
    {"net::ERR_CONNECTION_RESET", COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED},
    {"net::ERR_CONNECTION_CLOSED", COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED},
    {"net::ERR_CONNECTION_REFUSED", COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT},
    {"net::ERR_CONNECTION_FAILED", COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT},
    {"net::ERR_ADDRESS_UNREACHABLE", COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT},
    {"net::ERR_NAME_NOT_RESOLVED", COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED},
    {"net::ERR_ABORTED", COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED},
};

// The protocol's resource type for a filter's context; empty for every type.
const char* resourceType(COREWEBVIEW2_WEB_RESOURCE_CONTEXT context)
{
    switch (context) {
    case COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT: return "Document";
    case COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT: return "Script";
    // Any other context, ALL among them, adds no resourceType, so the pattern matches requests of
    // every type.
    default: return "";
    }
}

} // namespace

// The match is exact and case-sensitive; an empty text also gives UNKNOWN.
COREWEBVIEW2_WEB_ERROR_STATUS webErrorStatus(const std::string& errorText)
{
    for (const ErrorStatus& known : ERROR_STATUSES)
        if (errorText == known.errorText)
            return known.status;
    return COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
}

// The HTML travels in the address as Base64, so any bytes survive. For example, "<p>" becomes the
// prefix followed by "PHA+".
std::string pageTextAddress(const std::string& utf8Html)
{
    return PAGE_TEXT_PREFIX + base64Encode(utf8Html);
}

WebView::WebView(std::shared_ptr<Page> page, HWND dispatcher, std::wstring userAgent)
    : page(std::move(page)), dispatcher(dispatcher)
{
    // The creation reference is dropped once settings holds the object.
    auto* made = new Settings(this->page, std::move(userAgent));
    settings.Reset(made);
    made->Release();
    // From here on, the page's reports arrive on the reader thread and reach this view.
    this->page->observe(this);
}

HRESULT WebView::answer(REFIID riid)
{
    return answerOneOf<ICoreWebView2, ICoreWebView2_8>(riid);
}

// Closing the events first makes tasks already posted skip their handlers. Detaching the observer
// stops new reports.
void WebView::close()
{
    events.close();
    page->observe(nullptr);
}

// The reference keeps the view alive until the posted task runs. If posting fails, the reference
// is given back at once and the task never runs.
bool WebView::later(std::function<void()> task)
{
    AddRef();
    const bool posted = dispatcher::post(dispatcher, 0, [this, task = std::move(task)] {
        if (!events.closed())
            task();
        Release();
    });
    if (!posted)
        Release();
    return posted;
}

// A closed view reports ERROR_INVALID_STATE ahead of the page's own state.
HRESULT WebView::usable() const
{
    if (events.closed())
        return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    return page->state();
}

void WebView::navigationEvent(const NavigationEvent& event)
{
    later([this, event] {
        // Source changes only when a navigation starts, so get_Source gives the newest address
        // started, even one that later fails.
        if (event.kind == NavigationEvent::STARTING) {
            source = wide(event.uri);
            auto* args = new NavigationStartingArgs(source, event.redirected ? TRUE : FALSE);
            events.raiseStarting(this, args);
            args->Release();
        } else {
            auto* args = new NavigationCompletedArgs(event.success ? TRUE : FALSE, webErrorStatus(event.errorText));
            events.raiseCompleted(this, args);
            args->Release();
        }
    });
}

// The page is held directly so that settleRequest can still run after close. The handlers run
// first and the request is settled after them.
void WebView::resourceRequested(const std::string& requestId, const std::string& uri)
{
    // The request goes on (or fails) after the handlers, and also when the view is closed.
    std::shared_ptr<Page> held = page;
    AddRef();
    const bool posted = dispatcher::post(dispatcher, 0, [this, held, requestId, uri] {
        if (!events.closed()) {
            auto* args = new WebResourceRequestedArgs(new WebResourceRequest(wide(uri)));
            events.raiseRequested(this, args);
            args->Release();
        }
        held->settleRequest(requestId, uri);
        Release();
    });
    // When the post fails, the request is settled at once so that it is not left paused.
    if (!posted) {
        held->settleRequest(requestId, uri);
        Release();
    }
}

void WebView::closeRequested()
{
    later([this] { events.raiseCloseRequested(this); });
}

HRESULT WebView::add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                        EventRegistrationToken* token)
{
    return events.add(handler, token);
}

HRESULT WebView::add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                         EventRegistrationToken* token)
{
    return events.add(handler, token);
}

HRESULT WebView::AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context)
{
    if (!uri)
        return E_INVALIDARG;
    const HRESULT state = usable();
    if (FAILED(state))
        return state;
    nlohmann::json pattern = {{"urlPattern", utf8(uri)}};
    if (*resourceType(context))
        pattern["resourceType"] = resourceType(context);
    // Patterns accumulate, and each call sends the whole list to the page.
    interceptPatterns.push_back(pattern);
    page->interceptRequests(interceptPatterns);
    return S_OK;
}

HRESULT WebView::add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                          EventRegistrationToken* token)
{
    return events.add(handler, token);
}

HRESULT WebView::add_WindowCloseRequested(ICoreWebView2WindowCloseRequestedEventHandler* handler,
                                          EventRegistrationToken* token)
{
    return events.add(handler, token);
}

HRESULT WebView::get_Settings(ICoreWebView2Settings** out)
{
    if (!out)
        return E_POINTER;
    // The caller gets its own reference to the one Settings object made with the view.
    settings->AddRef();
    *out = settings.Get();
    return S_OK;
}

HRESULT WebView::Navigate(LPCWSTR uri)
{
    // A URI without a scheme is rejected before the view's state is checked. browserAddress
    // rewrites the accepted URI before the page gets it.
    if (!uri || !hasScheme(uri))
        return E_INVALIDARG;
    const HRESULT state = usable();
    if (FAILED(state))
        return state;
    page->navigate(browserAddress(utf8(uri)));
    return S_OK;
}

HRESULT WebView::NavigateToString(LPCWSTR htmlContent)
{
    if (!htmlContent)
        return E_INVALIDARG;
    const HRESULT state = usable();
    if (FAILED(state))
        return state;
    page->navigate(pageTextAddress(utf8(htmlContent)));
    return S_OK;
}

HRESULT WebView::ExecuteScript(LPCWSTR javaScript, ICoreWebView2ExecuteScriptCompletedHandler* handler)
{
    if (!javaScript)
        return E_INVALIDARG;
    const HRESULT state = usable();
    if (FAILED(state))
        return state;
    // Released with the completion, also when the view closes before it runs.
    std::shared_ptr<ICoreWebView2ExecuteScriptCompletedHandler> held;
    // The handler is optional. When given, the shared_ptr's deleter releases it once the last copy
    // of the completion is gone, also when the post fails or the view has closed.
    if (handler) {
        handler->AddRef();
        held.reset(handler, [](ICoreWebView2ExecuteScriptCompletedHandler* h) { h->Release(); });
    }
    // Keeps the view alive until the page calls back, since the callback posts through later().
    AddRef();
    page->evaluate(utf8(javaScript), [this, held](HRESULT result, const std::string& json) {
        later([held, result, json] {
            if (held)
                held->Invoke(result, wide(json).c_str());
        });
        // Dropped only after later() has taken its own reference for the posted task.
        Release();
    });
    return S_OK;
}

HRESULT WebView::get_Source(LPWSTR* uri)
{
    return coTaskMemCopy(source, uri);
}

HRESULT WebView::put_IsMuted(BOOL value)
{
    const HRESULT state = usable();
    if (FAILED(state))
        return state;
    // Normalised to TRUE or FALSE, and stored only after the usable check has passed.
    muted = value ? TRUE : FALSE;
    page->setMuted(muted != FALSE);
    return S_OK;
}

HRESULT WebView::get_IsMuted(BOOL* value)
{
    return copyOut(muted, value);
}
