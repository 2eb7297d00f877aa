// The toolbar's clipboard import: the file manager's file list goes into the list.
#include "DropTestSupport.h"
#include "MainFormTestSupport.h"
#include "chrome/CommandIds.h"
#include "list/ListFile.h"

namespace nesk::testing {
namespace {

using Lines = std::vector<std::wstring>;

class MainFormDropClipboard : public MainFormTest {
protected:
    // Clicks the clipboard button through WM_COMMAND alone, with no control handle in lParam.
    void ClickTBClip() { SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(ID_TBCLIP, BN_CLICKED), 0); }
};

TEST_F(MainFormDropClipboard, FileListGoesInFrontOfTheSelectedItemOrAtTheEnd)
{
    // The files go on the clipboard as b, A, c, and every adding case expects them as c, b, A,
    // either ahead of the one selected item or at the end. With two items selected, nothing is
    // added.
    struct Case {
        const char* name;
        std::vector<int> selected;
        bool fileList;
        int clicks;
        Lines expected;
    } cases[] = {
        {"no selection", {}, true, 1, {L"x", L"y", L"C:\\c", L"C:\\b", L"C:\\A"}},
        {"y selected", {1}, true, 1, {L"x", L"C:\\c", L"C:\\b", L"C:\\A", L"y"}},
        {"two selected", {0, 1}, true, 1, {L"x", L"y"}},
        // Text becomes a clipping of its own (MainFormIncomingTests checks the file).
        {"text on the clipboard", {}, false, 1, {L"x", L"y", DataFolder() + L"Clippings\\C__b.txt"}},
        {"twice", {}, true, 2, {L"x", L"y", L"C:\\c", L"C:\\b", L"C:\\A", L"C:\\c", L"C:\\b", L"C:\\A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm& main = StartWithoutArgument();
        main.SetItems({L"x", L"y"});
        for (int index : c.selected)
            SendMessageW(main.ListBox(), LB_SETSEL, TRUE, index);
        if (c.fileList)
            PutFilesOnClipboard({L"C:\\b", L"C:\\A", L"C:\\c"});
        else
            PutTextOnClipboard(L"C:\\b");
        for (int i = 0; i < c.clicks; ++i)
            ClickTBClip();
        EXPECT_EQ(main.Items(), c.expected);
        // The list starts with two items, so any other count means the click added something. Only
        // the two-selected case stays unchanged.
        bool changed = c.expected.size() != 2;
        // The selection is expected to be cleared whenever the list changes; a case with nothing
        // selected has an empty selection anyway.
        EXPECT_EQ(main.SelectedIndices().empty(), changed || c.selected.empty());
        EXPECT_EQ(FileExists(DefaultList()), changed) << "saved exactly when the list changed";
        if (changed) {
            EXPECT_EQ(LoadDefaultListItems(DefaultList()), c.expected);
        }
        // Destroying the form and resetting the data folder lets each case start with no saved
        // default list and no earlier clippings.
        form.reset();
        ResetDataFolder();
    }
}

TEST_F(MainFormDropClipboard, LongNamesAreInsertedWhole)
{
    // 3 + 150 + 1 + 142 + 4 = 300 characters, past MAX_PATH, so any fixed path buffer on the way
    // would cut the name.
    std::wstring longPath = L"C:\\" + std::wstring(150, L'd') + L"\\" + std::wstring(142, L'f') + L".txt";
    ASSERT_EQ(longPath.size(), 300u);
    TMainForm& main = StartWithoutArgument();
    PutFilesOnClipboard({longPath, L"C:\\short"});
    ClickTBClip();
    EXPECT_EQ(main.Items(), (Lines{L"C:\\short", longPath}));
    // The list holds the short name first, while ListBoxClip keeps the order the clipboard gave.
    EXPECT_EQ(main.ListBoxClip, (Lines{longPath, L"C:\\short"}));
}

}  // namespace
}  // namespace nesk::testing
