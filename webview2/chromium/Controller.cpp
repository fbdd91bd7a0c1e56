/*
 * Implements the COM controller over a Page, its FrameWindow and a WebView it creates itself. Each
 * setter stores its value so the getter reports it, but passes it on to the frames and the page
 * only while the controller is not closed. Close, also run by the destructor, acts once and closes
 * the web view, the page and the frames in that order.
 */
#include "webview2/chromium/Controller.h"

#include "webview2/common/OutParameter.h"

namespace {

constexpr double OPAQUE_ALPHA = 255.0;

} // namespace

Controller::Controller(std::shared_ptr<Page> page, std::shared_ptr<FrameWindow> frames, HWND dispatcher,
                       std::wstring userAgent)
    : page(std::move(page)), frames(std::move(frames))
{
    auto* made = new WebView(this->page, dispatcher, std::move(userAgent));
    webView.Reset(made);
    made->Release();
}

Controller::~Controller()
{
    Close();
}

HRESULT Controller::answer(REFIID riid)
{
    return answerOneOf<ICoreWebView2Controller, ICoreWebView2Controller2>(riid);
}

HRESULT Controller::get_CoreWebView2(ICoreWebView2** coreWebView2)
{
    if (!coreWebView2)
        return E_POINTER;
    *coreWebView2 = nullptr;
    if (closed)
        return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    webView->AddRef();
    *coreWebView2 = webView.Get();
    return S_OK;
}

HRESULT Controller::put_Bounds(RECT value)
{
    // Only the sizes are compared, not the position: moving from {0,0,800,600} to {10,10,810,610}
    // places the frames again but sends the page no resize.
    const bool resized = value.right - value.left != bounds.right - bounds.left ||
                         value.bottom - value.top != bounds.bottom - bounds.top;
    bounds = value;
    if (closed)
        return S_OK;
    frames->place(value);
    // An empty viewport would mean "no override" to the browser; the page keeps its size.
    if (resized && value.right > value.left && value.bottom > value.top)
        page->resize(value.right - value.left, value.bottom - value.top);
    return S_OK;
}

HRESULT Controller::get_Bounds(RECT* value)
{
    return copyOut(bounds, value);
}

HRESULT Controller::put_IsVisible(BOOL isVisible)
{
    visible = isVisible ? TRUE : FALSE;
    if (closed)
        return S_OK;
    frames->show(visible != FALSE);
    page->showFrames(visible != FALSE);
    return S_OK;
}

HRESULT Controller::get_IsVisible(BOOL* isVisible)
{
    return copyOut(visible, isVisible);
}

HRESULT Controller::Close()
{
    if (closed)
        return S_OK;
    closed = true;
    webView->close();
    page->close();
    frames->close();
    return S_OK;
}

HRESULT Controller::get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color)
{
    return copyOut(backgroundColor, color);
}

HRESULT Controller::put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color)
{
    backgroundColor = color;
    if (closed)
        return S_OK;
    frames->setBackground(RGB(color.R, color.G, color.B));
    // The page gets the alpha byte as a fraction (128 gives about 0.5), while the frames get only
    // the opaque RGB.
    page->setBackground(color.R, color.G, color.B, color.A / OPAQUE_ALPHA);
    return S_OK;
}
