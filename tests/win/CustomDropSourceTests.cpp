// The data object under both drag sources: what targets may write into it through SetData
// (kept raw and offered again, or refused without harm), and the fixed answers of the
// methods it does not support.
#include <gtest/gtest.h>

#include <shldisp.h>

#include <cstring>
#include <thread>

#include "platform/DropFilesBlock.h"
#include "ole/RawDataFormat.h"
#include "ole/win32/DropFileSource.h"
#include "ole/win32/DropURLSource.h"
#include "platform/win32/Com.h"
#include "win/DragSourceTestSupport.h"
#include "win/TestDataObject.h"

namespace nesk {
namespace {

using testing::Block;
using testing::Cf;
using testing::ReadData;

// Counts the releases of a medium handed over with it (ReleaseStgMedium releases this
// instead of freeing the medium).
struct ReleaseCounter : IUnknown {
    // Refuses every interface and nulls the out pointer, so it serves only as the object whose
    // Release is counted.
    STDMETHODIMP QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts: the counter lives on the stack for one case, so its lifetime never depends on
    // references; Release only records that it was called.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ++releases;
        return 1;
    }
    int releases = 0;
};

// Copies the bytes into a new moveable global block; for an empty block nothing is copied, and a
// failed allocation comes back as null and is passed on as it is.
HGLOBAL Global(const Block& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block && !bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

// The stream is made to own the block (fDeleteOnRelease is TRUE), so releasing the stream also
// frees the block, and it starts at position zero.
IStream* Stream(const Block& bytes)
{
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(Global(bytes), TRUE, &stream);
    return stream;
}

class CustomDropSourceTest : public testing::DragSourceTest {
protected:
    // One file is set before the data object is taken, so the object offers the file formats next
    // to whatever the tests write into it.
    void SetUp() override
    {
        DragSourceTest::SetUp();
        source.SetFiles({L"C:\\a.txt"});
        data = source.DataObject();
    }

    // SetData of one block in one medium; the medium is freed here whatever the answer.
    HRESULT Write(CLIPFORMAT format, const Block& bytes, DWORD tymed = TYMED_HGLOBAL)
    {
        // The requested medium kind always matches the medium built below, so any refusal is about
        // the content and never about a mismatched request.
        FORMATETC etc{format, nullptr, DVASPECT_CONTENT, -1, tymed};
        STGMEDIUM medium{};
        medium.tymed = tymed;
        if (tymed == TYMED_HGLOBAL)
            medium.hGlobal = Global(bytes);
        else
            medium.pstm = Stream(bytes);
        // fRelease is FALSE, so the data object may not keep the caller's medium; that is why
        // ReleaseStgMedium below frees it on success and on refusal alike.
        HRESULT result = data->SetData(&etc, &medium, FALSE);
        ReleaseStgMedium(&medium);
        return result;
    }

    // Owns the data object used by every test; `data` is a plain pointer that the fixture never
    // releases.
    TDropFileSource source;
    IDataObject* data = nullptr;
};

TEST_F(CustomDropSourceTest, ARawFormatIsKeptAndOfferedAgain)
{
    CLIPFORMAT description = Cf(L"Nesk Test DropDescription");
    CLIPFORMAT context = Cf(L"Nesk Test DragContext");
    // A performed effect is accepted as four bytes; the garbage test shows a two-byte one refused.
    ASSERT_EQ(Write(Cf(L"Performed DropEffect"), {1, 0, 0, 0}), S_OK);  // the drop effects now show
    ASSERT_EQ(Write(description, {1, 2, 3}), S_OK);
    ASSERT_EQ(Write(context, {9, 8}, TYMED_ISTREAM), S_OK);

    // Raw formats are listed after InShellDragLoop and Preferred DropEffect and before the file
    // formats, in the order they were written; the performed effect shows in neither place here.
    EXPECT_EQ(testing::FormatNames(data),
              (std::vector<std::wstring>{L"InShellDragLoop", L"Preferred DropEffect", L"Nesk Test DropDescription",
                                         L"Nesk Test DragContext", L"CF_HDROP", L"Shell IDList Array", L"FileNameW",
                                         L"FileName"}));
    // Both media are allowed in the request, and the answer is the medium the bytes were written
    // in.
    testing::DataRead read = ReadData(data, description, TYMED_HGLOBAL | TYMED_ISTREAM);
    EXPECT_EQ(read.tymed, static_cast<DWORD>(TYMED_HGLOBAL)) << "in the medium it was written in";
    EXPECT_EQ(read.bytes, (Block{1, 2, 3}));
    read = ReadData(data, context, TYMED_HGLOBAL | TYMED_ISTREAM);
    EXPECT_EQ(read.tymed, static_cast<DWORD>(TYMED_ISTREAM));
    EXPECT_EQ(read.bytes, (Block{9, 8}));
    // A format written as a stream is not turned into a global block: asking for that medium alone
    // fails.
    EXPECT_EQ(ReadData(data, context, TYMED_HGLOBAL).result, DV_E_FORMATETC);
    EXPECT_EQ(ReadData(data, Cf(L"Performed DropEffect")).bytes, (Block{1, 0, 0, 0}));

    // Written again: replaced in its place.
    ASSERT_EQ(Write(description, {7}), S_OK);
    EXPECT_EQ(ReadData(data, description).bytes, (Block{7}));
    // Still eight names: the second write replaced the first and did not add an entry.
    EXPECT_EQ(testing::FormatNames(data).size(), 8u);

    // The same raw formats stay through a drag and after it.
    testing::DragTargetWindow target;
    ASSERT_TRUE(target.Ready());
    Block duringDrag;
    // Reads through the data object the target receives while the drag is running.
    target.duringDrag = [&](IDataObject* d) { duringDrag = ReadData(d, description).bytes; };
    target.Drag([&] { return source.Execute(); });
    EXPECT_EQ(duringDrag, (Block{7}));
    EXPECT_EQ(ReadData(data, description).bytes, (Block{7}));
}

// Each case checks whether SetData released a global-block medium through its pUnkForRelease,
// depending on the fRelease flag and on whether the block was accepted.
TEST_F(CustomDropSourceTest, TheWritersMediumIsReleasedOnlyWhenTakenAndAsked)
{
    CLIPFORMAT format = Cf(L"Nesk Test Released");
    struct Case {
        const char* name;
        Block bytes;
        BOOL release;
        HRESULT result;
        int releases;
    } cases[] = {
        {"taken, released", {1}, TRUE, S_OK, 1},
        {"taken, kept by the writer", {1}, FALSE, S_OK, 0},
        {"refused: the writer keeps it", {}, TRUE, E_NOTIMPL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh counter per case, so each count starts at zero.
        ReleaseCounter counter;
        FORMATETC etc{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        medium.tymed = TYMED_HGLOBAL;
        medium.hGlobal = Global(c.bytes);
        // With pUnkForRelease set, releasing the medium calls the counter's Release instead of
        // freeing the block, so the count shows whether SetData released it.
        medium.pUnkForRelease = &counter;
        // The empty block is refused, and the counter stays at zero even though fRelease is TRUE.
        EXPECT_EQ(data->SetData(&etc, &medium, c.release), c.result);
        EXPECT_EQ(counter.releases, c.releases);
        // The block is freed here in every case, because a release through the counter never frees
        // it.
        GlobalFree(medium.hGlobal);
    }

    // A stream the writer keeps is left where it stood.
    IStream* stream = Stream({1, 2, 3, 4, 5});
    LARGE_INTEGER two{};
    two.QuadPart = 2;
    // The seek pointer starts at 2 of 5, so the test can check that SetData reads from there and
    // leaves it there.
    stream->Seek(two, STREAM_SEEK_SET, nullptr);
    FORMATETC etc{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    STGMEDIUM medium{};
    medium.tymed = TYMED_ISTREAM;
    medium.pstm = stream;
    EXPECT_EQ(data->SetData(&etc, &medium, FALSE), S_OK);
    ULARGE_INTEGER at{};
    LARGE_INTEGER none{};
    // A zero move from the current position reports where the stream now stands.
    stream->Seek(none, STREAM_SEEK_CUR, &at);
    EXPECT_EQ(at.QuadPart, 2u);
    // Only the bytes from position 2 on were copied: {3, 4, 5}, not all five.
    EXPECT_EQ(ReadData(data, format, TYMED_ISTREAM).bytes, (Block{3, 4, 5})) << "read from where it stood";
    // Drops the test's own reference; the stream owns its global block and frees it with itself.
    stream->Release();
}

TEST_F(CustomDropSourceTest, GarbageWritesAreRefusedOrBounded)
{
    CLIPFORMAT foreign = Cf(L"Nesk Test Garbage");
    // Wraps a ten-byte stream that announces `claimed` as its size.
    auto lying = [](ULONGLONG claimed) {
        return new testing::LyingStream(Stream({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), claimed);
    };
    struct Case {
        const char* name;
        CLIPFORMAT format;
        STGMEDIUM medium;
        bool nullMedium;
        void* targetDevice;
        HRESULT result;
    };
    auto global = [](const Block& bytes) {
        STGMEDIUM m{};
        m.tymed = TYMED_HGLOBAL;
        m.hGlobal = Global(bytes);
        return m;
    };
    auto stream = [](IStream* s) {
        STGMEDIUM m{};
        m.tymed = TYMED_ISTREAM;
        m.pstm = s;
        return m;
    };
    // The media below have null handles, or kinds other than a global block or a stream.
    STGMEDIUM nullGlobal{};
    nullGlobal.tymed = TYMED_HGLOBAL;
    STGMEDIUM nullStream{};
    nullStream.tymed = TYMED_ISTREAM;
    STGMEDIUM fileMedium{};
    fileMedium.tymed = TYMED_FILE;
    fileMedium.lpszFileName = nullptr;
    STGMEDIUM gdi{};
    gdi.tymed = TYMED_GDI;
    STGMEDIUM none{};
    DVTARGETDEVICE device{};
    // tdSize is set to the structure's own size, so the device is well-formed and only its
    // presence is tested.
    device.tdSize = sizeof device;
    Case cases[] = {
        {"no medium", foreign, {}, true, nullptr, E_INVALIDARG},
        {"a drop effect of two bytes", Cf(L"Performed DropEffect"), global({2, 0}), false, nullptr, E_NOTIMPL},
        {"a class identifier of twenty bytes", Cf(L"TargetCLSID"), global(Block(20, 1)), false, nullptr, E_NOTIMPL},
        {"another file list", CF_HDROP, global(BuildDropFiles({L"C:\\evil.exe"})), false, nullptr, E_NOTIMPL},
        {"an address into a file drag's own name format", Cf(L"FileNameW"), global({'x', 0}), false, nullptr, E_NOTIMPL},
        {"an empty block", foreign, global({}), false, nullptr, E_NOTIMPL},
        {"a null block", foreign, nullGlobal, false, nullptr, E_NOTIMPL},
        {"a block over the bound", foreign, global(Block(TRawDataFormat::kMaxFormatBytes + 1, 0x33)), false, nullptr,
         E_NOTIMPL},
        {"a stream claiming a terabyte", foreign, stream(lying(1ull << 40)), false, nullptr, E_NOTIMPL},
        {"a null stream", foreign, nullStream, false, nullptr, E_NOTIMPL},
        {"a file name medium", foreign, fileMedium, false, nullptr, E_NOTIMPL},
        {"a bitmap medium", foreign, gdi, false, nullptr, E_NOTIMPL},
        {"no medium kind", foreign, none, false, nullptr, E_NOTIMPL},
        {"a target device", foreign, global({1}), false, &device, E_NOTIMPL},
        {"format 0", 0, global({1}), false, nullptr, E_NOTIMPL},
        {"a stream claiming less than it holds", foreign, stream(lying(2)), false, nullptr, S_OK},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The request takes its medium kind from the case's medium, so request and medium agree in
        // every case.
        FORMATETC etc{c.format, static_cast<DVTARGETDEVICE*>(c.targetDevice), DVASPECT_CONTENT, -1, c.medium.tymed};
        EXPECT_EQ(data->SetData(&etc, c.nullMedium ? nullptr : &c.medium, FALSE), c.result);
        // Only these two kinds own something to free; the null handles of the null cases are
        // harmless to ReleaseStgMedium.
        if (c.medium.tymed == TYMED_HGLOBAL || c.medium.tymed == TYMED_ISTREAM)
            ReleaseStgMedium(&c.medium);
    }
    // A null FORMATETC is refused as an invalid argument, like a null medium.
    EXPECT_EQ(data->SetData(nullptr, &nullGlobal, FALSE), E_INVALIDARG);

    // Only the one stream was kept, and only the part it announced.
    EXPECT_EQ(ReadData(data, foreign, TYMED_ISTREAM).bytes, (Block{1, 2}));
    EXPECT_EQ(ReadData(data, Cf(L"Performed DropEffect")).result, DV_E_FORMATETC) << "nothing was reported";
    EXPECT_EQ(ReadData(data, Cf(L"TargetCLSID")).result, DV_E_FORMATETC);
    // The CF_HDROP write left the file list as it was.
    EXPECT_EQ(source.Files(), (std::vector<std::wstring>{L"C:\\a.txt"}));
    testing::DataRead hdrop = ReadData(data, CF_HDROP);
    EXPECT_EQ(ParseDropFiles(hdrop.bytes.data(), hdrop.bytes.size()).names, source.Files()) << "its own list still";

    // A writer in a loop: the number of formats kept is bounded, and so their memory.
    int kept = 0;
    // Each write is half the per-format bound under its own name, so the total bound stops the
    // loop before the per-format bound does.
    for (int i = 0; i < 100; ++i) {
        std::wstring name = L"Nesk Test Flood " + std::to_wstring(i);
        if (Write(Cf(name.c_str()), Block(TRawDataFormat::kMaxFormatBytes / 2, 1)) == S_OK)
            ++kept;
    }
    // T / (F / 2) half-bound blocks would fill the total; one fewer fits because of the two bytes
    // already kept. For example, room for exactly 8 halves leaves 7 writes accepted when T is a
    // whole multiple of F / 2.
    EXPECT_EQ(kept, static_cast<int>(TRawDataFormat::kMaxTotalBytes / (TRawDataFormat::kMaxFormatBytes / 2)) - 1)
        << "the stream kept above has two bytes of the total";
    // The six extra names are the two drag formats and the four file formats listed in the first
    // test.
    EXPECT_LE(testing::FormatNames(data).size(), TRawDataFormat::kMaxFormats + 6);
    // The file list is still served after the flood.
    EXPECT_EQ(ReadData(data, CF_HDROP).result, S_OK);
}

// Each request is tried with QueryGetData and with GetData, because a format can be known without
// having data.
TEST_F(CustomDropSourceTest, RequestsItCannotServe)
{
    DVTARGETDEVICE device{};
    device.tdSize = sizeof device;
    struct Case {
        const char* name;
        FORMATETC request;
        HRESULT query, get;
    } cases[] = {
        {"a target device", {CF_HDROP, &device, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC, DV_E_FORMATETC},
        {"an icon", {CF_HDROP, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_FORMATETC, DV_E_FORMATETC},
        {"a file medium", {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_FILE}, DV_E_FORMATETC, DV_E_FORMATETC},
        {"a format of nobody's", {Cf(L"Nesk Test Unknown"), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
         DV_E_FORMATETC, DV_E_FORMATETC},
        {"mapped names: known, never filled", {Cf(L"FileNameMapW"), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
         S_OK, DV_E_FORMATETC},
        {"performed effect before any report", {Cf(L"Performed DropEffect"), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
         S_OK, DV_E_FORMATETC},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(data->QueryGetData(&c.request), c.query);
        STGMEDIUM medium{};
        EXPECT_EQ(data->GetData(&c.request, &medium), c.get);
        // A failed GetData leaves the medium untouched, still TYMED_NULL.
        EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
    }
    EXPECT_EQ(data->GetData(nullptr, nullptr), E_INVALIDARG);
    // A source with no files offers no format at all, not even the drag formats.
    TDropFileSource empty;
    EXPECT_TRUE(testing::FormatNames(empty.DataObject()).empty()) << "nothing to drag, nothing offered";
    EXPECT_EQ(ReadData(empty.DataObject(), CF_HDROP).result, DV_E_FORMATETC);
}

TEST_F(CustomDropSourceTest, TheOtherMethodsGiveTheirFixedAnswers)
{
    FORMATETC request{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    EXPECT_EQ(data->GetDataHere(&request, &medium), E_NOTIMPL);
    FORMATETC canonical{};
    // A non-null marker, so the test can see GetCanonicalFormatEtc clear ptd.
    canonical.ptd = reinterpret_cast<DVTARGETDEVICE*>(1);
    EXPECT_EQ(data->GetCanonicalFormatEtc(&request, &canonical), DATA_S_SAMEFORMATETC);
    EXPECT_EQ(canonical.ptd, nullptr);
    DWORD connection = 0;
    EXPECT_EQ(data->DAdvise(&request, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(data->DUnadvise(1), OLE_E_ADVISENOTSUPPORTED);
    // The same marker, so the test sees the out pointer cleared on failure.
    IEnumSTATDATA* advises = reinterpret_cast<IEnumSTATDATA*>(1);
    EXPECT_EQ(data->EnumDAdvise(&advises), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(advises, nullptr);
    IEnumFORMATETC* formats = reinterpret_cast<IEnumFORMATETC*>(1);
    // 3 is neither DATADIR_GET nor DATADIR_SET; the result is E_NOTIMPL and the out pointer is
    // still cleared.
    EXPECT_EQ(data->EnumFormatEtc(3, &formats), E_NOTIMPL);
    EXPECT_EQ(formats, nullptr);

    ComPtr<IDataObjectAsyncCapability> async;
    // The interface is there, yet SetAsyncMode is refused and GetAsyncMode reports FALSE.
    ASSERT_EQ(data->QueryInterface(IID_IDataObjectAsyncCapability, async.PutVoid()), S_OK);
    BOOL flag = TRUE;
    EXPECT_EQ(async->SetAsyncMode(TRUE), E_NOTIMPL);
    EXPECT_EQ(async->GetAsyncMode(&flag), S_OK);
    EXPECT_FALSE(flag) << "never asynchronous";
    EXPECT_EQ(async->StartOperation(nullptr), E_NOTIMPL);
    flag = TRUE;
    EXPECT_EQ(async->InOperation(&flag), S_OK);
    EXPECT_FALSE(flag);
    // No operation was ever started, so ending one fails.
    EXPECT_EQ(async->EndOperation(S_OK, nullptr, DROPEFFECT_COPY), E_FAIL);
    IUnknown* unknown = nullptr;
    EXPECT_EQ(data->QueryInterface(IID_IDropTarget, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);
}

TEST_F(CustomDropSourceTest, TheDragLoopGoesOnDropsOrCancels)
{
    TDropURLSource link;  // copy and link only
    ComPtr<IDropSource> files, links;
    // The file source's data object also answers for IDropSource.
    ASSERT_EQ(data->QueryInterface(IID_IDropSource, files.PutVoid()), S_OK);
    ASSERT_EQ(link.DataObject()->QueryInterface(IID_IDropSource, links.PutVoid()), S_OK);
    struct Case {
        const char* name;
        IDropSource* source;
        DWORD feedback;
        BOOL escape;
        DWORD keys;
        HRESULT result;
    } cases[] = {
        {"button held", files.Get(), DROPEFFECT_COPY, FALSE, MK_RBUTTON, S_OK},
        {"escape", files.Get(), DROPEFFECT_COPY, TRUE, MK_RBUTTON, DRAGDROP_S_CANCEL},
        {"released over a copy", files.Get(), DROPEFFECT_COPY, FALSE, 0, DRAGDROP_S_DROP},
        {"released over nothing", files.Get(), DROPEFFECT_NONE, FALSE, 0, DRAGDROP_S_CANCEL},
        {"released over a move", files.Get(), DROPEFFECT_MOVE, FALSE, MK_SHIFT, DRAGDROP_S_DROP},
        {"a link released over a move", links.Get(), DROPEFFECT_MOVE, FALSE, 0, DRAGDROP_S_CANCEL},
        {"a link released over a link", links.Get(), DROPEFFECT_LINK, FALSE, 0, DRAGDROP_S_DROP},
    };
    // GiveFeedback leaves the cursors to the system in every case; QueryContinueDrag decides from
    // escape, the buttons still held and the effect given: with the buttons up it cancels on
    // DROPEFFECT_NONE and on a move the link source does not allow.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.source->GiveFeedback(c.feedback), DRAGDROP_S_USEDEFAULTCURSORS);
        EXPECT_EQ(c.source->QueryContinueDrag(c.escape, c.keys), c.result);
    }
}

// Waits for `event` while running the calls that other apartments make into this thread.
bool PumpUntil(HANDLE event)
{
    DWORD deadline = GetTickCount() + 10000;
    while (WaitForSingleObject(event, 0) != WAIT_OBJECT_0) {
        // The signed difference stays correct when GetTickCount wraps between the two reads.
        if (static_cast<LONG>(deadline - GetTickCount()) <= 0)
            return false;
        // Wakes on the event, on any input, or after 100 ms.
        MsgWaitForMultipleObjects(1, &event, FALSE, 100, QS_ALLINPUT);
        MSG message;
        // Dispatching the messages lets COM deliver the other apartment's calls into this thread;
        // without it the target thread's reads would block.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return true;
}

TEST_F(CustomDropSourceTest, AnotherApartmentReadsThroughAProxyAndIsCutOffWhenTheSourceGoes)
{
    // As a target in another process holds it: through COM's marshalling, possibly for longer
    // than the drag.
    auto owned = std::make_unique<TDropFileSource>();
    owned->SetFiles({L"C:\\a.txt", L"C:\\b.txt"});
    IStream* marshalled = nullptr;
    // The marshalled stream carries the data object to the other thread, which gets a proxy rather
    // than the object itself.
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDataObject, owned->DataObject(), &marshalled), S_OK);
    HANDLE read = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE gone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::wstring> names;
    testing::DataRead hdrop;
    HRESULT afterwards = S_OK;
    std::thread target([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        IDataObject* proxy = nullptr;
        // CoGetInterfaceAndReleaseStream also releases the marshalled stream, on success and on
        // failure.
        if (SUCCEEDED(CoGetInterfaceAndReleaseStream(marshalled, IID_IDataObject, reinterpret_cast<void**>(&proxy)))) {
            names = testing::FormatNames(proxy);
            hdrop = ReadData(proxy, CF_HDROP);
            // Tells the main thread the first reads are done and the source may be destroyed.
            SetEvent(read);
            // The proxy is used again only after the source has been destroyed.
            WaitForSingleObject(gone, 10000);
            afterwards = ReadData(proxy, CF_HDROP).result;
            proxy->Release();
        }
        // Signalled again so the main thread does not wait until its deadline if unmarshalling
        // failed.
        SetEvent(read);
        CoUninitialize();
        SetEvent(done);
    });
    // Pumps while the target reads, since its calls are delivered to this thread.
    EXPECT_TRUE(PumpUntil(read));
    // Destroys the source while the other thread still holds its proxy.
    owned.reset();
    SetEvent(gone);
    // Keeps pumping until the target thread has released its proxy and uninitialised COM.
    EXPECT_TRUE(PumpUntil(done));
    target.join();
    EXPECT_EQ(names, (std::vector<std::wstring>{L"CF_HDROP", L"Shell IDList Array", L"FileNameW", L"FileName"}));
    EXPECT_EQ(ParseDropFiles(hdrop.bytes.data(), hdrop.bytes.size()).names,
              (std::vector<std::wstring>{L"C:\\a.txt", L"C:\\b.txt"}));
    // The source is gone: the call fails in COM instead of reaching freed memory (Wine says
    // so with "unknown interface", Windows with "not connected").
    EXPECT_TRUE(afterwards == CO_E_OBJNOTCONNECTED || afterwards == RPC_E_DISCONNECTED ||
                afterwards == HRESULT_FROM_WIN32(RPC_S_UNKNOWN_IF))
        << std::hex << afterwards;
    // Each event is closed only after the thread has joined, so none is closed while still in use.
    for (HANDLE event : {read, gone, done})
        CloseHandle(event);
}

}  // namespace
}  // namespace nesk
