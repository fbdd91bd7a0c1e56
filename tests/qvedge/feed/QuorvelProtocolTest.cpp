/*
 * Tests the protocol handler that createProtocolClassFactory builds: its factory and COM identity
 * rules, module lock counting, and how Start fetches an address and Read hands out the result.
 * RecordingSink stands in for the caller's sink, recording each data report and result and
 * counting references without ever freeing itself, so tests can read refs directly. The fetch
 * tests skip when no feed server is configured, trust its certificate, start the protocol on a
 * server path and read until Read stops returning S_OK. Each expected body is the server's JSON
 * wrapped as json_decode(...) and ended by a NUL byte.
 */
#include "qvedge/feed/QuorvelProtocol.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/CWinApp.h"
#include "framework/ComPtr.h"
#include "qvedge/app/QuorvelModule.h"
#include "tests/qvedge/support/FeedServer.h"

namespace {

// A sink of the test's own: records what the protocol reports.
class RecordingSink : public IInternetProtocolSink {
public:
    // Answers IUnknown and IInternetProtocolSink only. As the outer unknown in the aggregation
    // test, this is what the aggregated object's forwarded QueryInterface reaches.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IInternetProtocolSink))
            return E_NOINTERFACE;
        *out = static_cast<IInternetProtocolSink*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Never deletes, since the sink lives on the test's stack. refs starts at 1 for that owner, so
    // a count of 2 means the protocol holds one reference.
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP Switch(PROTOCOLDATA*) override { return S_OK; }
    STDMETHODIMP ReportProgress(ULONG, LPCWSTR) override { return S_OK; }
    STDMETHODIMP ReportData(DWORD flags, ULONG progress, ULONG progressMax) override
    {
        // Kept in call order, so tests can count the reports and read each one's values.
        dataReports.push_back({flags, progress, progressMax});
        return S_OK;
    }
    STDMETHODIMP ReportResult(HRESULT result, DWORD, LPCWSTR) override
    {
        results.push_back(result);
        return S_OK;
    }

    struct DataReport { DWORD flags; ULONG progress, progressMax; };
    ULONG refs = 1;
    std::vector<DataReport> dataReports;
    std::vector<HRESULT> results;
};

std::wstring wide(const std::string& text)
{
    // Widens byte by byte, which fits the plain ASCII addresses used here.
    return std::wstring(text.begin(), text.end());
}

ComPtr<IInternetProtocol> createProtocol()
{
    ComPtr<IClassFactory> factory;
    ComPtr<IInternetProtocol> protocol;
    // A null ComPtr comes back if either step fails; callers assert on it.
    if (SUCCEEDED(createProtocolClassFactory(factory.ReleaseAndGetAddressOf())))
        factory->CreateInstance(nullptr, IID_IInternetProtocol, reinterpret_cast<void**>(protocol.ReleaseAndGetAddressOf()));
    return protocol;
}

// Reads everything the protocol hands out, count bytes at a time.
std::string readAll(IInternetProtocol* protocol, ULONG count, HRESULT& last)
{
    std::string data;
    std::vector<char> chunk(count);
    ULONG read = 0;
    // last keeps the first result other than S_OK. The final read is then expected to have given 0
    // bytes.
    while ((last = protocol->Read(chunk.data(), count, &read)) == S_OK)
        data.append(chunk.data(), read);
    EXPECT_EQ(0u, read);
    return data;
}

class QuorvelProtocolFetchTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty address for an empty path means no feed server was started for this run.
        if (feedServerMemAddress("").empty())
            GTEST_SKIP() << "no feed server: run through ctest";
        ASSERT_TRUE(trustFeedServerCertificate());
        protocol = createProtocol();
        ASSERT_TRUE(protocol);
    }

    HRESULT start(const std::string& path)
    {
        return protocol->Start(wide(feedServerMemAddress(path)).c_str(), &sink, nullptr, 0, 0);
    }

    // The JSON text as the page receives it, without its NUL.
    std::string fetch(const std::string& path)
    {
        EXPECT_EQ(S_OK, start(path));
        HRESULT last = S_OK;
        std::string data = readAll(protocol.Get(), 4096, last);
        EXPECT_EQ(S_FALSE, last);
        EXPECT_FALSE(data.empty());
        // The 'x' stands in on empty data, so back() is never called on an empty string.
        EXPECT_EQ('\0', data.empty() ? 'x' : data.back());
        // Drops the trailing NUL, so the comparisons below hold the JSON text only.
        return data.empty() ? data : data.substr(0, data.size() - 1);
    }

    RecordingSink sink;
    ComPtr<IInternetProtocol> protocol;
};

TEST_F(QuorvelProtocolFetchTest, CallbackBetweenParametersIsDropped)
{
    // A callback parameter between others is removed, along with its separating "&". At the end of
    // the query it is kept, as the next test shows. The slash appears as "\/" in the JSON.
    EXPECT_EQ(R"(json_decode({"r":{"path":"\/echo?a=1&b=2"}}))", fetch("/echo?a=1&callback=cb7&b=2"));
}

TEST_F(QuorvelProtocolFetchTest, CallbackAtTheEndIsKept)
{
    EXPECT_EQ(R"(json_decode({"r":{"path":"\/echo?a=1&callback=cb7"}}))", fetch("/echo?a=1&callback=cb7"));
}

TEST_F(QuorvelProtocolFetchTest, ErrorPageIsConverted)
{
    EXPECT_EQ(R"(json_decode({"error":{"code":"404"}}))", fetch("/missing"));
}

TEST_F(QuorvelProtocolFetchTest, NulByteEndsItsChunkOnly)
{
    EXPECT_EQ(R"(json_decode({"r":{"a":"1","b":"2"}}))", fetch("/nul"));
}

TEST_F(QuorvelProtocolFetchTest, DataIsAnnouncedOnceAsComplete)
{
    fetch("/echo");
    ASSERT_EQ(1u, sink.dataReports.size());
    // Exactly one data report arrives, with progress 1 of a maximum of 1.
    EXPECT_EQ(13u, sink.dataReports[0].flags);
    EXPECT_EQ(1u, sink.dataReports[0].progress);
    EXPECT_EQ(1u, sink.dataReports[0].progressMax);
}

TEST_F(QuorvelProtocolFetchTest, ReadsOf4096BytesThenEndWithReportResult)
{
    // Builds json_decode({"r":{"i":["0",...,"1999"]}}) plus its NUL. That comes to about 12.9 KB,
    // more than three 4096-byte reads.
    std::string expected = R"(json_decode({"r":{"i":[)";
    for (int i = 0; i < 2000; ++i)
        expected += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
    expected += "]}})";
    expected += '\0';
    ASSERT_EQ(S_OK, start("/big"));
    ASSERT_GT(expected.size(), 3 * 4096u);
    std::vector<char> chunk(4096);
    std::string data;
    ULONG read = 0;
    while (protocol->Read(chunk.data(), 4096, &read) == S_OK) {
        // Every read but the last fills all 4096 bytes.
        EXPECT_TRUE(read == 4096 || data.size() + read == expected.size());
        data.append(chunk.data(), read);
    }
    EXPECT_EQ(0u, read);
    EXPECT_EQ(expected, data);
    // Running out of data reports exactly one result, S_FALSE.
    EXPECT_EQ(std::vector<HRESULT>{S_FALSE}, sink.results);
}

TEST_F(QuorvelProtocolFetchTest, ReadOfZeroBytesEndsTheStream)
{
    ASSERT_EQ(S_OK, start("/echo"));
    char byte = 0;
    ULONG read = 7;
    // A zero-length read ends the stream: it returns S_FALSE, sets read to 0 and reports the
    // result, even though data is left.
    EXPECT_EQ(S_FALSE, protocol->Read(&byte, 0, &read));
    EXPECT_EQ(0u, read);
    EXPECT_EQ(std::vector<HRESULT>{S_FALSE}, sink.results);
}

TEST_F(QuorvelProtocolFetchTest, SinkIsHeldUntilTerminate)
{
    ASSERT_EQ(S_OK, start("/echo"));
    // Start holds a reference to the sink until Terminate releases it.
    EXPECT_EQ(2u, sink.refs);
    EXPECT_EQ(S_OK, protocol->Terminate(0));
    EXPECT_EQ(1u, sink.refs);
}

struct FailedFetchCase {
    const char* name;
    const char* address;
};

class QuorvelProtocolFailedFetchTest : public QuorvelProtocolFetchTest,
                                       public testing::WithParamInterface<FailedFetchCase> {};

// Nothing is reported, the sink is not kept, and Read has nothing to hand out.
TEST_P(QuorvelProtocolFailedFetchTest, FallsBackToTheDefaultHandler)
{
    std::string address = GetParam().address;
    // Paths starting with "/" become feed server addresses; other entries are used as written.
    if (address[0] == '/')
        address = feedServerMemAddress(address);
    EXPECT_EQ(INET_E_USE_DEFAULT_PROTOCOLHANDLER, protocol->Start(wide(address).c_str(), &sink, nullptr, 0, 0));
    EXPECT_TRUE(sink.dataReports.empty());
    EXPECT_EQ(1u, sink.refs);
    char byte;
    ULONG read = 7;
    // After a failed Start, Read has nothing and returns E_POINTER.
    EXPECT_EQ(E_POINTER, protocol->Read(&byte, 1, &read));
}

// Port 1 gives an address nothing is expected to answer on.
const FailedFetchCase failedFetchCases[] = {
    {"UnreachablePort", "mem://localhost:1/feed"},
    {"MalformedXml", "/malformed"},
    // The connection is reset in the middle of the body, while the body is read.
    {"BodyBrokenOff", "/cut"},
};

INSTANTIATE_TEST_SUITE_P(Bodies, QuorvelProtocolFailedFetchTest, testing::ValuesIn(failedFetchCases),
                         [](const testing::TestParamInfo<FailedFetchCase>& info) { return std::string(info.param.name); });

TEST(QuorvelProtocolTest, NullArgumentsGiveEPointer)
{
    ComPtr<IInternetProtocol> protocol = createProtocol();
    ASSERT_TRUE(protocol);
    RecordingSink sink;
    EXPECT_EQ(E_POINTER, protocol->Start(nullptr, &sink, nullptr, 0, 0));
    EXPECT_EQ(E_POINTER, protocol->Start(L"mem://localhost/x", nullptr, nullptr, 0, 0));
    char byte;
    ULONG read;
    // Read before any Start returns E_POINTER, and so does a null read count.
    EXPECT_EQ(E_POINTER, protocol->Read(&byte, 1, &read));
    EXPECT_EQ(E_POINTER, protocol->Read(&byte, 1, nullptr));
}

TEST(QuorvelProtocolTest, SlotResults)
{
    ComPtr<IInternetProtocol> protocol = createProtocol();
    ASSERT_TRUE(protocol);
    // Fixed results for calls that carry no fetch logic.
    EXPECT_EQ(S_OK, protocol->Continue(nullptr));
    EXPECT_EQ(S_OK, protocol->Abort(E_FAIL, 0));
    EXPECT_EQ(S_OK, protocol->Terminate(0));
    EXPECT_EQ(E_NOTIMPL, protocol->Suspend());
    EXPECT_EQ(E_NOTIMPL, protocol->Resume());
    EXPECT_EQ(E_NOTIMPL, protocol->Seek(LARGE_INTEGER{}, 0, nullptr));
    EXPECT_EQ(S_OK, protocol->LockRequest(0));
    EXPECT_EQ(S_OK, protocol->UnlockRequest());
}

TEST(QuorvelProtocolTest, AnswersOnlyUnknownAndInternetProtocol)
{
    ComPtr<IInternetProtocol> protocol = createProtocol();
    ASSERT_TRUE(protocol);
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(S_OK, protocol->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.ReleaseAndGetAddressOf())));
    // Pre-set to a non-null value, so the check below shows the failed call cleared it.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, protocol->QueryInterface(IID_IInternetProtocolRoot, &other));
    EXPECT_EQ(nullptr, other);
}

TEST(QuorvelProtocolTest, EveryLiveObjectLocksTheModule)
{
    {
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(S_OK, createProtocolClassFactory(factory.ReleaseAndGetAddressOf()));
        // The factory alone holds one module lock; each live protocol and each LockServer(TRUE)
        // adds one.
        EXPECT_EQ(1, theModule.GetLockCount());
        ComPtr<IInternetProtocol> protocol;
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IInternetProtocol,
                                                reinterpret_cast<void**>(protocol.ReleaseAndGetAddressOf())));
        EXPECT_EQ(2, theModule.GetLockCount());
        // The app's OLE object count follows the same count: factory plus protocol.
        EXPECT_EQ(2, AfxGetApp()->oleObjectCount);
        EXPECT_EQ(S_OK, factory->LockServer(TRUE));
        EXPECT_EQ(3, theModule.GetLockCount());
        EXPECT_EQ(S_OK, factory->LockServer(FALSE));
    }
    // Releasing both objects at the end of the scope brings the lock count back to 0.
    EXPECT_EQ(0, theModule.GetLockCount());
}

TEST(QuorvelProtocolTest, FactoryArguments)
{
    // A null output pointer gives E_POINTER, for the factory and for CreateInstance alike.
    EXPECT_EQ(E_POINTER, createProtocolClassFactory(nullptr));
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, createProtocolClassFactory(factory.ReleaseAndGetAddressOf()));
    EXPECT_EQ(E_POINTER, factory->CreateInstance(nullptr, IID_IInternetProtocol, nullptr));
    RecordingSink outer;
    void* out = reinterpret_cast<void*>(1);
    // Aggregation asking for anything but IUnknown is refused, and the output is cleared.
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(&outer, IID_IInternetProtocol, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IInternetProtocolRoot, &out));
    EXPECT_EQ(nullptr, out);
    // The failed creations left no object behind, so only the factory's lock remains.
    EXPECT_EQ(1, theModule.GetLockCount());
}

// The aggregated object's interfaces count on the outer unknown; its own IUnknown does not.
TEST(QuorvelProtocolTest, AggregatedObjectForwardsToTheOuterUnknown)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, createProtocolClassFactory(factory.ReleaseAndGetAddressOf()));
    RecordingSink outer;
    IUnknown* inner = nullptr;
    // Asking for IUnknown under an outer object returns the inner unknown without touching the
    // outer count.
    ASSERT_EQ(S_OK, factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)));
    EXPECT_EQ(1u, outer.refs);
    IInternetProtocol* protocol = nullptr;
    // The interface obtained through the inner unknown adds its reference to the outer object.
    ASSERT_EQ(S_OK, inner->QueryInterface(IID_IInternetProtocol, reinterpret_cast<void**>(&protocol)));
    EXPECT_EQ(2u, outer.refs);
    void* sinkInterface = nullptr;
    // Querying the protocol goes to the outer object, which returns its own sink and adds a third
    // reference.
    EXPECT_EQ(S_OK, protocol->QueryInterface(IID_IInternetProtocolSink, &sinkInterface));
    EXPECT_EQ(static_cast<IInternetProtocolSink*>(&outer), sinkInterface);
    protocol->Release();
    // The two releases go to the outer object, taking its count from 3 back to 1.
    protocol->Release();
    EXPECT_EQ(1u, outer.refs);
    EXPECT_EQ(2, theModule.GetLockCount());
    // The inner unknown has its own count; releasing it to 0 frees the object and drops its module
    // lock.
    EXPECT_EQ(0u, inner->Release());
    EXPECT_EQ(1, theModule.GetLockCount());
}

} // namespace
