/*
 * Gives a host its views. The constructor and destructor tell the browser that an environment
 * exists and that it was released. CreateCoreWebView2Controller checks its arguments, the calling
 * thread's dispatcher window and a live browser connection. It then opens a content window over
 * the parent and starts a page sized to the parent's client area, whose screencast frames go to
 * that window. The page reports its start from another thread, so the result is posted back to the
 * caller's dispatcher window, where the handler gets a new Controller or the failure.
 */
#include "webview2/chromium/Environment.h"

#include "webview2/chromium/Controller.h"
#include "webview2/common/Dispatcher.h"

namespace {

// The page's first size when the host has none yet; the view's bounds set the real one.
constexpr int FIRST_PAGE_WIDTH = 800;
constexpr int FIRST_PAGE_HEIGHT = 600;

} // namespace

Environment::Environment(std::shared_ptr<Browser> browser) : browser(std::move(browser))
{
    this->browser->environmentMade();
}

Environment::~Environment()
{
    browser->environmentReleased();
}

HRESULT Environment::answer(REFIID riid)
{
    return answerOneOf<ICoreWebView2Environment>(riid);
}

HRESULT Environment::CreateCoreWebView2Controller(HWND parentWindow,
                                                  ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler)
{
    if (!handler || !IsWindow(parentWindow))
        return E_INVALIDARG;
    // The completion is posted to this window, so a thread without a dispatcher cannot create a
    // controller.
    const HWND ui = dispatcher::current();
    if (!ui)
        return E_FAIL;
    const std::shared_ptr<DevToolsConnection> connection = browser->connection();
    if (!connection || !connection->alive())
        return BROWSER_GONE;
    auto frames = std::make_shared<FrameWindow>();
    if (!frames->open(parentWindow))
        return E_FAIL;
    RECT client = {};
    GetClientRect(parentWindow, &client);
    // The client rectangle starts at 0,0, so right and bottom are its size: a parent 0 wide and 0
    // high gets an 800 by 600 page until the view's bounds are set.
    const int width = client.right > 0 ? client.right : FIRST_PAGE_WIDTH;
    const int height = client.bottom > 0 ? client.bottom : FIRST_PAGE_HEIGHT;
    auto page = std::make_shared<Page>(browser, [frames](std::string base64) { frames->deliver(std::move(base64)); });
    const std::wstring userAgent = browser->userAgent();
    // Held across threads until the posted task has invoked it.
    handler->AddRef();
    page->start(width, height, [page, frames, ui, handler, userAgent](HRESULT result) {
        const bool posted = dispatcher::post(ui, 0, [page, frames, ui, handler, userAgent, result] {
            if (SUCCEEDED(result)) {
                auto* controller = new Controller(page, frames, ui, userAgent);
                handler->Invoke(S_OK, controller);
                // Drops the reference taken by new; the handler keeps the controller only with a
                // reference of its own.
                controller->Release();
            } else {
                page->close();
                frames->close();
                handler->Invoke(result, nullptr);
            }
            handler->Release();
        });
        // With the dispatcher window gone the handler never runs, so the page and its window are
        // closed here.
        if (!posted) {
            page->close();
            frames->close();
        }
    });
    return S_OK;
}
