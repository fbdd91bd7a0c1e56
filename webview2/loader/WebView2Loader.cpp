/*
 * Loads the runtime provider DLL on the first environment request and passes that call, and every
 * later one, to the DLL's export. The load's outcome lives in a static whose destructor calls the
 * provider's optional ending export when the program shuts down. setWebView2ProviderPath swaps the
 * path and makes the next call load again.
 */
#include "webview2/loader/WebView2Loader.h"

#include "framework/CString.h"
#include "webview2/include/WebView2.h"

#include <algorithm>

namespace {

std::string providerPathOverride;
bool providerLoaded = false;

std::string defaultProviderPath()
{
    char program[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    const CString path(program, static_cast<int>(length));
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Left(slash + 1).str() + WEBVIEW2_PROVIDER_FILE;
}

// The outcome of the one load: the entry, or the failure every call reports.
struct Provider {
    QuorvelCreateEnvironmentProc create = nullptr;
    HRESULT failure = S_OK;
    QuorvelProgramEndingProc ending = nullptr;
};

// Destroyed with the program's other statics, before the process ends and its threads are
// cut off: the provider can still close down what it started.
struct LoadedProvider {
    Provider provider;
    ~LoadedProvider()
    {
        if (provider.ending)
            provider.ending();
    }
} loaded;

Provider loadProvider()
{
    const std::string path = providerPathOverride.empty() ? defaultProviderPath() : providerPathOverride;
    // Checked first, so an absent file reports ERROR_FILE_NOT_FOUND whatever error LoadLibraryExA
    // itself would give.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return {nullptr, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)};
    // With a full path, this flag makes the DLL's own dependencies resolve from its folder first.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return {nullptr, HRESULT_FROM_WIN32(GetLastError())};
    auto create = reinterpret_cast<QuorvelCreateEnvironmentProc>(GetProcAddress(module, "QuorvelCreateEnvironment"));
    if (!create)
        return {nullptr, HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND)};
    // The ending export is optional: a null from GetProcAddress leaves ending null, and
    // ~LoadedProvider then skips it.
    return {create, S_OK,
            reinterpret_cast<QuorvelProgramEndingProc>(GetProcAddress(module, "QuorvelProgramEnding"))};
}

} // namespace

void setWebView2ProviderPath(const std::string& path)
{
    providerPathOverride = path;
    // Clearing the flag makes the next environment call load from the new path and overwrite
    // loaded.provider.
    providerLoaded = false;
}

STDAPI CreateCoreWebView2EnvironmentWithOptions(PCWSTR browserExecutableFolder, PCWSTR userDataFolder,
                                                ICoreWebView2EnvironmentOptions* environmentOptions,
                                                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler)
{
    Provider& provider = loaded.provider;
    if (!providerLoaded) {
        provider = loadProvider();
        providerLoaded = true;
    }
    // A failed load is kept. Later calls return the same failure without retrying until the path
    // is set again.
    if (!provider.create)
        return provider.failure;
    return provider.create(browserExecutableFolder, userDataFolder, environmentOptions, handler);
}
