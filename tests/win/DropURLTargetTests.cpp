// TDropURLTarget driven through IDropTarget with data objects built as browsers and the file
// manager build theirs.
#include <gtest/gtest.h>

#include <thread>

#include "platform/DropFilesBlock.h"
#include "support/FormatRegistrations.h"
#include "ole/FormatRegistry.h"
#include "ole/win32/ClipboardMedia.h"
#include "ole/win32/DropURLTarget.h"
#include "win/MainFormTestSupport.h"
#include "win/TestDataObject.h"

namespace nesk {
namespace {

using K = TClipboardFormatKind;
using Block = std::vector<uint8_t>;

Block Ascii(const std::string& text) { return Block(text.begin(), text.end()); }

// Every effect a source can allow. Tests reset the effect to this before each call, since each
// call narrows it.
constexpr DWORD kAll = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

class DropURLTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallWin32Services();
        testing::RegisterFormatsAsAtStartUp();
        // The list sits at screen 100,100 with no border, so the screen point 250,200 is client
        // 150,100.
        list = CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 100, 100, 300,
                               200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(list);
        // Callbacks only record what they receive, so tests can count and compare the calls after
        // pumping messages.
        target = std::make_unique<TDropURLTarget>(list);
        target->SetOnDrop([this](TDropURLTarget&, const std::string& url, const std::wstring& title, TShiftState,
                                 POINT point, DWORD effect) { drops.push_back({url, title, point, effect}); });
        target->SetOnDropFiles([this](TDropURLTarget&, const std::vector<std::wstring>& names, TShiftState, POINT) {
            fileDrops.push_back(names);
        });
        target->SetOnDropContent([this](TDropURLTarget&, TDropContent& content, TShiftState, POINT) {
            contentDrops.push_back(content.text);
        });
    }
    void TearDown() override
    {
        // The target goes before its window, while the list it registered on still exists.
        target.reset();
        DestroyWindow(list);
    }

    // A point in the middle of the list, away from its scroll margins.
    POINTL Middle() const { return {250, 200}; }

    struct DropSeen {
        std::string url;
        std::wstring title;
        POINT point;
        DWORD effect;
    };

    HWND list = nullptr;
    std::unique_ptr<TDropURLTarget> target;
    std::vector<DropSeen> drops;
    std::vector<std::vector<std::wstring>> fileDrops;
    std::vector<std::wstring> contentDrops;  // the text of each
};

TEST_F(DropURLTargetTest, BrowserLinkIsReadOnEnterDroppedAndReportedBack)
{
    testing::TestDataObject data;
    data.Add(ClipboardFormatId(K::UnicodeFileGroupDescriptor), FileGroupDescriptorBytes("Example Page.url", 0, true));
    data.Add(ClipboardFormatId(K::FileContents), Ascii("[InternetShortcut]\r\nURL=http://example.com/a\r\n"),
             TYMED_ISTREAM);
    // 20 characters plus the zero that browsers include: 21 bytes.
    data.Add(ClipboardFormatId(K::AnsiURL), Ascii(std::string("http://example.com/a\0", 21)));
    DWORD effect = kAll;
    ASSERT_EQ(target->DragEnter(&data, 0, Middle(), &effect), S_OK);
    // The link is read on entry, and with no keys held the target picks copy from all the effects
    // offered.
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(target->URL(), "http://example.com/a");
    EXPECT_EQ(target->Title(), L"Example Page");
    effect = kAll;
    EXPECT_EQ(target->DragOver(MK_SHIFT | MK_CONTROL, Middle(), &effect), S_OK);
    // Shift with Control asks for a link.
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_LINK));
    effect = kAll;
    ASSERT_EQ(target->Drop(&data, 0, Middle(), &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    // OnDrop runs from a posted message, so the drop is recorded only once the queue is pumped.
    testing::PumpMessages();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].url, "http://example.com/a");
    EXPECT_EQ(drops[0].title, L"Example Page");
    EXPECT_EQ(drops[0].point.x, 150);
    EXPECT_EQ(drops[0].point.y, 100);
    // The link and title are cleared once the drop is handed on.
    EXPECT_TRUE(target->URL().empty() && target->Title().empty()) << "gone once the drop is over";

    ASSERT_EQ(data.written.size(), 1u);
    EXPECT_EQ(data.written[0].format, ClipboardFormatId(K::PerformedDropEffect));
    EXPECT_EQ(data.written[0].tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    // The target writes back Performed DropEffect as copy (1) in global memory.
    EXPECT_EQ(data.written[0].bytes, (Block{1, 0, 0, 0}));
    // Back to the one reference the test holds, so the target has released the data object.
    EXPECT_EQ(data.refs, 1) << "the target let go of the data object";
}

// Entering costs no more than a shortcut file needs: contents announced at 60 MB are not read.
TEST_F(DropURLTargetTest, ContentsAnnouncedFarLargerThanAShortcutAreNotReadOnEnter)
{
    // A claim of 0 still lets the link be read. A claim of 60 << 20 = 62914560 bytes leaves the
    // URL empty.
    for (ULONGLONG claimed : {ULONGLONG{0}, ULONGLONG{60} << 20}) {
        SCOPED_TRACE(claimed);
        testing::TestDataObject data;
        data.Add(ClipboardFormatId(K::UnicodeFileGroupDescriptor), FileGroupDescriptorBytes("Big.url", 0, true));
        data.Add(ClipboardFormatId(K::FileContents), Ascii("[InternetShortcut]\r\nURL=http://example.com/big\r\n"),
                 TYMED_ISTREAM);
        data.At(ClipboardFormatId(K::FileContents)).claimedStreamSize = claimed;
        DWORD effect = kAll;
        ASSERT_EQ(target->DragEnter(&data, 0, Middle(), &effect), S_OK);
        EXPECT_EQ(target->URL(), claimed ? "" : "http://example.com/big");
        // Leaves so the next claim starts a fresh drag.
        target->DragLeave();
    }
}

TEST_F(DropURLTargetTest, WhatEachKindOfDragGives)
{
    std::wstring folder = testing::TempFolder();
    std::wstring shortcut = folder + L"Site.URL";
    testing::WriteBytes(shortcut, Ascii("[InternetShortcut]\r\nURL=http://site.example/\r\n"));
    struct Case {
        const char* name;
        K format;
        Block bytes;
        DWORD enterEffect;
        HRESULT enterResult;
        std::string url;
        std::wstring title;
        bool files;
        const wchar_t* text = nullptr;  // handed on as text to keep
    } cases[] = {
        // Text that is no address is taken too: it becomes a clipping (handed on as content).
        {"text without a scheme", K::AnsiText, Ascii(std::string("abc\0", 4)), DROPEFFECT_COPY, S_OK, "", L"", false, L"abc"},
        {"text with a scheme", K::AnsiText, Ascii(std::string("x://y\0", 6)), DROPEFFECT_COPY, S_OK, "x://y", L"", false},
        {"shortcut file", K::File, BuildDropFiles({shortcut}), DROPEFFECT_COPY, S_OK, "http://site.example/", L"Site", false},
        {"ordinary files", K::File, BuildDropFiles({folder + L"b.txt", folder + L"a.txt"}), DROPEFFECT_COPY, S_OK, "", L"", true},
        {"shortcut file that is gone", K::File, BuildDropFiles({folder + L"gone.url"}), DROPEFFECT_NONE, E_UNEXPECTED, "", L"", false},
        {"malformed drop block", K::File, Block{20, 0, 0, 0, 0}, DROPEFFECT_NONE, DV_E_CLIPFORMAT, "", L"", false},
        {"nothing usable", K::PIDL, Block{0, 0, 0, 0}, DROPEFFECT_NONE, S_OK, "", L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorders are cleared so each case counts only its own calls.
        drops.clear();
        fileDrops.clear();
        contentDrops.clear();
        testing::TestDataObject data;
        data.Add(ClipboardFormatId(c.format), c.bytes);
        DWORD effect = kAll;
        EXPECT_EQ(target->DragEnter(&data, 0, Middle(), &effect), c.enterResult);
        EXPECT_EQ(effect, c.enterEffect);
        EXPECT_EQ(target->URL(), c.url);
        EXPECT_EQ(target->Title(), c.title);
        effect = kAll;
        HRESULT dropped = target->Drop(&data, 0, Middle(), &effect);
        EXPECT_TRUE(drops.empty() && fileDrops.empty()) << "the source's drag loop waits for nothing of ours";
        testing::PumpMessages();
        // Drop follows what entering decided: it answers S_OK only when entering showed an effect.
        bool accepted = c.enterEffect != DROPEFFECT_NONE;
        EXPECT_EQ(dropped, accepted ? S_OK : E_UNEXPECTED);
        // OnDrop runs only for accepted links. Files go to OnDropFiles and schemeless text goes to
        // OnDropContent.
        EXPECT_EQ(drops.size(), accepted && !c.files && !c.text ? 1u : 0u);
        EXPECT_EQ(contentDrops, c.text ? std::vector<std::wstring>{c.text} : std::vector<std::wstring>{});
        if (c.files) {
            // The names are handed on in the order the block holds them, not sorted.
            EXPECT_EQ(fileDrops, (std::vector<std::vector<std::wstring>>{{folder + L"b.txt", folder + L"a.txt"}}));
        } else {
            EXPECT_TRUE(fileDrops.empty());
        }
        EXPECT_EQ(data.refs, 1);
    }
    DeleteFileW(shortcut.c_str());
}

TEST_F(DropURLTargetTest, SwitchedOffItTakesNothing)
{
    testing::TestDataObject data;
    data.Add(ClipboardFormatId(K::AnsiURL), Ascii("http://a/"));
    target->SetEnabled(false);
    DWORD effect = kAll;
    EXPECT_EQ(target->DragEnter(&data, 0, Middle(), &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    // A disabled target reads no data at all.
    EXPECT_EQ(data.getDataCalls, 0) << "nothing read";
    effect = kAll;
    // DragOver refuses with DV_E_CLIPFORMAT, and Drop with E_UNEXPECTED.
    EXPECT_EQ(target->DragOver(0, Middle(), &effect), DV_E_CLIPFORMAT);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    effect = kAll;
    EXPECT_EQ(target->Drop(&data, 0, Middle(), &effect), E_UNEXPECTED);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    testing::PumpMessages();
    EXPECT_TRUE(drops.empty());
}

TEST_F(DropURLTargetTest, SourceThatOnlyMovesIsRefusedAndTheScrollMarginIsShown)
{
    testing::TestDataObject data;
    data.Add(ClipboardFormatId(K::AnsiURL), Ascii("http://a/"));
    DWORD effect = DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragEnter(&data, 0, Middle(), &effect), S_OK);
    // A source that allows only move gets no effect.
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));

    // Thirty rows let the list scroll, so a point near its edge can ask for scrolling.
    for (int i = 0; i < 30; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"row"));
    effect = kAll;
    ASSERT_EQ(target->DragEnter(&data, 0, Middle(), &effect), S_OK);
    // Client y 2, inside the list's top scroll margin.
    POINTL nearTop{250, 102};
    effect = kAll;
    target->DragOver(0, nearTop, &effect);
    EXPECT_EQ(effect, DROPEFFECT_COPY | DROPEFFECT_SCROLL);
    effect = kAll;
    ASSERT_EQ(target->Drop(&data, 0, nearTop, &effect), S_OK);
    testing::PumpMessages();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].effect, DROPEFFECT_COPY | DROPEFFECT_SCROLL);
    // The scroll bit is kept for OnDrop, but the source is told only copy.
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY)) << "the source learns what was done";
}

TEST_F(DropURLTargetTest, ATargetThatGoesBeforeItsQueueRunsHandsNothingOn)
{
    testing::TestDataObject data;
    data.Add(ClipboardFormatId(K::AnsiURL), Ascii("http://b/"));
    DWORD effect = kAll;
    ASSERT_EQ(target->DragEnter(&data, 0, Middle(), &effect), S_OK);
    effect = kAll;
    ASSERT_EQ(target->Drop(&data, 0, Middle(), &effect), S_OK);
    EXPECT_EQ(data.refs, 1) << "what the drop carries is copied; the data object is let go";
    // The target is destroyed while its drop message is still queued. Pumping afterwards must call
    // nothing.
    target.reset();
    testing::PumpMessages();
    EXPECT_TRUE(drops.empty());
}

TEST_F(DropURLTargetTest, RegistrationGoesWithTheList)
{
    ASSERT_TRUE(target->Registered());
    // Registration holds references on the target until the list goes.
    EXPECT_GT(target->HeldReferences(), 0) << "the system holds the target while the list is registered";
    DestroyWindow(list);
    list = nullptr;
    EXPECT_EQ(target->HeldReferences(), 0) << "revoked with the list, not leaked";
}

TEST_F(DropURLTargetTest, AShortcutNameThatIsAPipeIsDecidedWithoutOpeningIt)
{
    // The name ends in .url so it looks like a shortcut, but it is a pipe this test serves.
    const std::wstring name = L"\\\\.\\pipe\\nesk-drop-target.url";
    UniqueHandle pipe = OwnFileHandle(
        CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 512, 512, 0, nullptr));
    ASSERT_TRUE(pipe);
    // The other program lets go of a reader only after two seconds.
    std::thread other([&] {
        Sleep(2000);
        DisconnectNamedPipe(pipe.get());
    });
    testing::TestDataObject data;
    data.Add(CF_HDROP, BuildDropFiles({name}));
    DWORD start = GetTickCount();
    DWORD effect = kAll;
    EXPECT_EQ(target->DragEnter(&data, 0, Middle(), &effect), E_UNEXPECTED) << "refused as a shortcut file that cannot be read";
    // The answer comes in under one second, well before the pipe is let go.
    EXPECT_LT(GetTickCount() - start, 1000u) << "the window does not wait for the pipe";
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    other.join();
}

// A source whose format list does not end (it stops only after a hundred thousand entries).
class EndlessFormats : public testing::TestDataObject {
public:
    STDMETHODIMP Next(ULONG count, FORMATETC* out, ULONG* fetched) override
    {
        if (++nextCalls > 100000) {
            // After that it reports S_FALSE with nothing fetched, so even a target that reads
            // every entry ends.
            if (fetched)
                *fetched = 0;
            return S_FALSE;
        }
        for (ULONG i = 0; i < count; ++i)
            out[i] = FORMATETC{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
        if (fetched)
            *fetched = count;
        return S_OK;
    }
    int nextCalls = 0;
};

TEST_F(DropURLTargetTest, AnEndlessFormatListIsReadOnlySoFar)
{
    EndlessFormats data;
    DWORD effect = kAll;
    EXPECT_EQ(target->DragEnter(&data, 0, Middle(), &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    // The target stops after at most 1000 calls, far short of the end, and finds no usable format.
    EXPECT_LE(data.nextCalls, 1000);
}

}  // namespace
}  // namespace nesk
