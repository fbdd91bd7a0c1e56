/*
 * Holds one view's user agent for reads and hands a change on to its page. A change is refused
 * with the page's failure or BROWSER_GONE.
 */
#include "webview2/chromium/Settings.h"

#include "webview2/common/ProviderText.h"

Settings::Settings(std::shared_ptr<Page> page, std::wstring userAgent)
    : page(std::move(page)), userAgent(std::move(userAgent))
{
}

HRESULT Settings::answer(REFIID riid)
{
    return answerOneOf<ICoreWebView2Settings, ICoreWebView2Settings2, ICoreWebView2Settings5>(riid);
}

HRESULT Settings::get_UserAgent(LPWSTR* value)
{
    return coTaskMemCopy(userAgent, value);
}

HRESULT Settings::put_UserAgent(LPCWSTR value)
{
    if (!value)
        return E_INVALIDARG;
    // The stored agent changes only after the page accepts calls.
    const HRESULT state = page->state();
    if (FAILED(state))
        return state;
    userAgent = value;
    page->setUserAgent(utf8(value));
    return S_OK;
}
