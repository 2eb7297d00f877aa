// TMainForm taking a dropped link: the shortcut file in the data folder, the item at the row.
#include <gtest/gtest.h>

#include "ole/FormatRegistry.h"
#include "support/FormatRegistrations.h"
#include "ole/win32/ClipboardMedia.h"
#include "win/MainFormTestSupport.h"
#include "win/TestDataObject.h"

namespace nesk::testing {
namespace {

using K = TClipboardFormatKind;

class LinkDropOnMainForm : public MainFormTest {
protected:
    void SetUp() override
    {
        // Formats are registered before the base SetUp starts anything, so
        // ClipboardFormatId(K::AnsiURL) resolves the same way as at start-up.
        testing::RegisterFormatsAsAtStartUp();
        MainFormTest::SetUp();
        // DropLink brings this visible window to the foreground before each drop, and the test
        // expects its title in ListBoxURL and, cut to "Example Domain", in the shortcut's file
        // name.
        browser = CreateWindowExW(0, L"STATIC", L"Example Domain - Browser", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(browser);
    }
    void TearDown() override
    {
        DestroyWindow(browser);
        MainFormTest::TearDown();
    }

    POINTL RowPoint(int row)
    {
        RECT rect;
        // LB_GETITEMRECT gives list client coordinates, while IDropTarget methods take screen
        // coordinates, hence the ClientToScreen below.
        SendMessageW(form->ListBox(), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
        // 20 pixels in from the left and at the row's vertical middle, so the point falls inside
        // the row whatever the row height.
        POINT point{rect.left + 20, (rect.top + rect.bottom) / 2};
        ClientToScreen(form->ListBox(), &point);
        return {point.x, point.y};
    }

    DWORD DropLink(POINTL at, const std::string& url)
    {
        TestDataObject data;
        // The ANSI URL format carries the address as single-byte text ended by a NUL, so the
        // terminator is appended by hand.
        std::vector<uint8_t> bytes(url.begin(), url.end());
        bytes.push_back(0);
        data.Add(ClipboardFormatId(K::AnsiURL), bytes);
        SetForegroundWindow(browser);
        // DragEnter writes its chosen effect back into `effect`, so the offered set is restored
        // before Drop.
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
        EXPECT_EQ(form->DropURLTarget->DragEnter(&data, 0, at, &effect), S_OK);
        effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
        EXPECT_EQ(form->DropURLTarget->Drop(&data, 0, at, &effect), S_OK);
        // Lets messages posted during the drop be handled before the test reads the items and
        // files.
        PumpMessages();
        // Returns the effect Drop settled on; the first drop expects copy alone out of copy and
        // link.
        return effect;
    }

    HWND browser = nullptr;
};

TEST_F(LinkDropOnMainForm, LinkBecomesShortcutFileAndItemAtTheRow)
{
    WriteBytes(DefaultList(), Utf16Lines({L"x", L"y", L"z"}));
    StartWithoutArgument();
    ASSERT_TRUE(form->DropURLTarget && form->DropURLTarget->Registered());
    // Row 1 is "y", so the new item goes in at index 1, ahead of it.
    EXPECT_EQ(DropLink(RowPoint(1), "http://example.com/"), static_cast<DWORD>(DROPEFFECT_COPY));
    std::wstring shortcut = DataFolder() + L"Example Domain.url";
    EXPECT_EQ(form->Items(), (std::vector<std::wstring>{L"x", shortcut, L"y", L"z"}));
    EXPECT_EQ(ReadBytes(shortcut), Utf16Lines({L"[InternetShortcut]", L"URL=http://example.com/"}));
    EXPECT_EQ(ReadBytes(DefaultList()), Utf16Lines(form->Items())) << "saved at once";
    EXPECT_EQ(form->ListBoxURL, (std::vector<std::wstring>{L"http://example.com/", L"Example Domain - Browser"}));

    // A different link under the same title keeps the first one's file as it was.
    DropLink(RowPoint(0), "http://other.example/");
    // Same title again: the name takes the " (2)" suffix rather than overwriting, and the drop on
    // row 0 puts it first.
    std::wstring second = DataFolder() + L"Example Domain (2).url";
    EXPECT_EQ(form->Items().front(), second);
    EXPECT_EQ(ReadBytes(shortcut), Utf16Lines({L"[InternetShortcut]", L"URL=http://example.com/"}));

    // Our own link drag coming back changes nothing.
    form->DropURLSource->SetURL("http://example.com/");
    DropLink(RowPoint(0), "http://example.com/");
    EXPECT_EQ(form->Items().size(), 5u);
}

}  // namespace
}  // namespace nesk::testing
