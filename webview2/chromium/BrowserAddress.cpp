/*
 * Rewrites a drive-path file address to the file address of the host path Wine maps it to, keeping
 * query and fragment; any other address is returned unchanged.
 */
#include "webview2/chromium/BrowserAddress.h"

#include "webview2/chromium/BrowserProcess.h"
#include "webview2/chromium/FileAddress.h"
#include "webview2/common/ProviderText.h"

std::string browserAddress(const std::string& address)
{
    const std::optional<DrivePath> local = drivePathOf(address);
    if (!local)
        return address;
    const std::optional<std::string> host = hostPathBytes(wide(local->path));
    return host ? hostFileAddress(*host, local->suffix) : address;
}
