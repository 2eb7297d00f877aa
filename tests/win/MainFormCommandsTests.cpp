// The editing commands and the list's keys in the real window, checked against the list
// control, the saved list file and the cut buffer file.
#include "MainFormCommandsTestSupport.h"

#include "list/TextFile.h"

namespace nesk::testing {
namespace {

using Texts = std::vector<std::wstring>;

TEST_F(CommandsTest, CutAndPasteMoveTheBlockAndSaveEachStep)
{
    // Rows 1 and 3, b and d, are cut: the list is saved and the cut buffer file holds d then b as
    // CRLF lines, last item first.
    StartWith({L"C:\\a", L"C:\\b", L"C:\\c", L"C:\\d", L"C:\\e"});
    Select({1, 3});
    Click(ID_TBCUT);
    EXPECT_EQ(ListTexts(), (Texts{L"C:\\a", L"C:\\c", L"C:\\e"}));
    EXPECT_EQ(SavedItems(), ListTexts());
    EXPECT_EQ(ReadBytes(DataFolder() + L"BuffFile.tmp"), (std::vector<uint8_t>{'C', ':', '\\', 'd', '\r', '\n', 'C', ':', '\\', 'b', '\r', '\n'}));
    EXPECT_EQ(SendMessageW(form->ListBox(), LB_GETSELCOUNT, 0, 0), 0);

    Select({2});
    // Pasting before the selected row 2 (e) reads the buffer back in reverse, so b and d come back
    // in their first order: a, c, b, d, e.
    PressWithCtrl('V');
    EXPECT_EQ(ListTexts(), (Texts{L"C:\\a", L"C:\\c", L"C:\\b", L"C:\\d", L"C:\\e"}));
    EXPECT_EQ(SavedItems(), ListTexts());
    EXPECT_EQ(SendMessageW(form->ListBox(), LB_GETSELCOUNT, 0, 0), 0);

    // The file outlives the paste: a second paste at the end inserts the block again.
    Select({});
    // With no selection the paste goes to the end of the list.
    Click(ID_TBPASTE);
    EXPECT_EQ(ListTexts(), (Texts{L"C:\\a", L"C:\\c", L"C:\\b", L"C:\\d", L"C:\\e", L"C:\\b", L"C:\\d"}));
    EXPECT_EQ(SavedItems(), ListTexts());
}

TEST_F(CommandsTest, CtrlXCutsAndACutOfNothingKeepsTheBuffer)
{
    // The buffer is read back as text, so the non-ASCII path must come back the same whatever
    // bytes are stored.
    StartWith({L"C:\\日本語\\ファイル.txt", L"C:\\b"});
    Select({0});
    PressWithCtrl('X');
    EXPECT_EQ(ListTexts(), (Texts{L"C:\\b"}));
    EXPECT_EQ(ReadSmallFile(DataFolder() + L"BuffFile.tmp"), (Texts{L"C:\\日本語\\ファイル.txt"}));

    // Deleting the list file first shows whether the next command saves.
    DeleteFileW(DefaultList().c_str());
    Select({});
    Click(ID_TBCUT);
    EXPECT_EQ(ReadSmallFile(DataFolder() + L"BuffFile.tmp"), (Texts{L"C:\\日本語\\ファイル.txt"}));
    EXPECT_FALSE(FileExists(DefaultList())) << "a command that changes nothing saves nothing";
}

TEST_F(CommandsTest, PasteIntoAnotherWindowAndRefusals)
{
    StartWith({L"C:\\x"});
    // With no buffer file the paste leaves the list as it is.
    Click(ID_TBPASTE);  // no cut was ever made
    EXPECT_EQ(ListTexts(), (Texts{L"C:\\x"}));

    // Another window's cut, left in the shared file.
    WriteBytes(DataFolder() + L"BuffFile.tmp", {'C', ':', '\\', '2', '\r', '\n', 'C', ':', '\\', '1', '\r', '\n'});
    Select({0});
    Click(ID_TBPASTE);
    EXPECT_EQ(ListTexts(), (Texts{L"C:\\1", L"C:\\2", L"C:\\x"}));

    // With two rows selected the paste is refused and the list does not change.
    Select({0, 1});
    Click(ID_TBPASTE);
    EXPECT_EQ(ListTexts(), (Texts{L"C:\\1", L"C:\\2", L"C:\\x"}));
}

// Texts that are no path at all are removed like any other item: the command completes,
// the rows below them go too, and the list is saved.
TEST_F(CommandsTest, RemoveSelectedTakesEverySelectedItemAndOnlyOurOwnLinkFiles)
{
    // Link files in the data folder are ours whatever the letter case of the extension; the one
    // elsewhere is foreign and must survive.
    std::wstring ours = DataFolder() + L"Example.url";
    std::wstring oursUpper = DataFolder() + L"Upper.URL";
    std::wstring foreign = RealFile(L"Elsewhere.url");
    WriteBytes(ours, {'x'});
    WriteBytes(oursUpper, {'x'});
    StartWith({L"C:\\kept", ours, L"", L"   ", L"a\x01" L"b", L"say \"hi\"", L"<x>", L"a|b", std::wstring(3000, L'x'),
               L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", L"https://example.com/", oursUpper, foreign,
               DataFolder() + L"gone.url"});
    std::vector<int> rows;
    // Rows 1 to 13, every row but the first of the 14.
    for (int row = 1; row < 14; ++row)
        rows.push_back(row);
    Select(rows);
    Click(ID_TBCLEAR);

    EXPECT_EQ(ListTexts(), (Texts{L"C:\\kept"}));
    EXPECT_EQ(SavedItems(), (Texts{L"C:\\kept"}));
    EXPECT_FALSE(FileExists(ours));
    EXPECT_FALSE(FileExists(oursUpper));
    EXPECT_TRUE(FileExists(foreign));
    // Only the row left, 0, is looked up for its picture after the removal.
    EXPECT_EQ(form->IconRows().AskedRows(), (std::vector<int>{0}));
}

TEST_F(CommandsTest, RemoveSelectedWithNothingSelectedSavesNothing)
{
    StartWith({L"C:\\a"});
    DeleteFileW(DefaultList().c_str());
    Click(ID_TBCLEAR);
    EXPECT_EQ(ListTexts(), (Texts{L"C:\\a"}));
    EXPECT_FALSE(FileExists(DefaultList()));
}

// Rows: 0 missing, 1 an existing file, 2 relative, 3 a folder, 4 empty, 5 a shell text, 6 the
// root. Only 1, 3 and 6 are kept.
TEST_F(CommandsTest, RemoveMissingKeepsWhatExistsWithItsSelection)
{
    std::wstring here = RealFile(L"here.txt");
    std::wstring folder = Folder();
    StartWith({L"C:\\nothing\\gone.txt", here, L"relative.txt", folder, L"", L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", L"C:\\"});
    // The selection follows its rows: row 1 becomes 0, row 6 becomes 2, and the removed row 2
    // drops out.
    Select({1, 2, 6});
    Click(ID_TBEXISTS);
    EXPECT_EQ(ListTexts(), (Texts{here, folder, L"C:\\"}));
    EXPECT_EQ(SavedItems(), ListTexts());
    EXPECT_EQ(form->SelectedIndices(), (std::vector<int>{0, 2}));

    DeleteFileW(DefaultList().c_str());
    Click(ID_TBEXISTS);
    EXPECT_FALSE(FileExists(DefaultList())) << "nothing was missing, so nothing is saved";
}

TEST_F(CommandsTest, RemoveDuplicatesLeavesEachTextOnceAndNothingSelected)
{
    // A, a and A count as one text and the empty text goes, leaving two rows; the selection is
    // cleared.
    StartWith({L"A", L"B", L"a", L"A", L"", L"B"});
    Select({0, 1});
    Click(ID_TBPURGE);
    EXPECT_EQ(ListTexts(), (Texts{L"B", L"a"}));
    EXPECT_EQ(SavedItems(), ListTexts());
    EXPECT_EQ(SendMessageW(form->ListBox(), LB_GETSELCOUNT, 0, 0), 0);

    DeleteFileW(DefaultList().c_str());
    // Nothing is duplicated now, so nothing is saved, but the selection is still cleared.
    Select({1});
    Click(ID_TBPURGE);
    EXPECT_FALSE(FileExists(DefaultList()));
    EXPECT_EQ(SendMessageW(form->ListBox(), LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(CommandsTest, SelectAllByButtonAndKeys)
{
    StartWith({L"C:\\a", L"C:\\b", L"C:\\c"});
    Click(ID_TBALLSELECT);
    EXPECT_EQ(form->SelectedIndices(), (std::vector<int>{0, 1, 2}));
    Select({});
    PressWithCtrl('A');
    EXPECT_EQ(form->SelectedIndices(), (std::vector<int>{0, 1, 2}));
    Select({});
    SendMessageW(form->ListBox(), WM_KEYDOWN, 'A', 1);  // without Ctrl it is just a letter
    EXPECT_TRUE(form->SelectedIndices().empty());
}

// Rows 0 to 3 hold an existing file, a missing path, an empty text and another file; only the two
// existing files are launched, and the skipped rows show no message.
TEST_F(CommandsTest, OpenLaunchesExistingSelectedItemsAndReportsEachFailure)
{
    std::wstring first = RealFile(L"first.txt");
    std::wstring second = RealFile(L"second.txt");
    StartWith({first, L"C:\\nothing\\missing.txt", L"", second, L"C:\\unselected"});
    Select({0, 1, 2, 3});
    Click(ID_TBOPEN);
    ASSERT_EQ(Recorded().launches.size(), 2u);
    EXPECT_EQ(Recorded().launches[0].verb, L"open");
    EXPECT_EQ(Recorded().launches[0].file, first);
    EXPECT_EQ(Recorded().launches[0].show, SW_SHOW);
    EXPECT_EQ(Recorded().launches[1].file, second);
    EXPECT_TRUE(Recorded().boxes.empty());

    Recorded() = ShellRecord{};
    Recorded().answer = 2;  // the shell's "file not found"
    // Enter opens the selection as the button does; each of the two launches fails and shows its
    // own box, recorded as text|caption|16 (MB_ICONERROR).
    SendMessageW(form->ListBox(), WM_CHAR, L'\r', 1);
    EXPECT_EQ(Recorded().launches.size(), 2u);
    EXPECT_EQ(Recorded().boxes, (Texts{L"起動できません|Nesk - エラー|16", L"起動できません|Nesk - エラー|16"}));

    // A missing item alone, double-clicked: nothing is launched and nothing is shown.
    Recorded() = ShellRecord{};
    Select({1});
    RECT row{};
    SendMessageW(form->ListBox(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    // The double-click lands inside row 1's rectangle, on the missing item that is now the whole
    // selection.
    SendMessageW(form->ListBox(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(row.left + 40, row.top + 2));
    EXPECT_TRUE(Recorded().launches.empty());
    EXPECT_TRUE(Recorded().boxes.empty());

    // Texts that are no path at all are never handed to the shell, not even when a real
    // folder stands before the control character.
    form->SetItems({L"C:\\windows\nsystem32", L"C:\\windows\t", L"   ", L""});
    form->RebuildIcons();
    Select({0, 1, 2, 3});
    SendMessageW(form->ListBox(), WM_CHAR, L'\r', 1);
    Click(ID_TBFOLDER);
    EXPECT_TRUE(Recorded().launches.empty());
    EXPECT_TRUE(Recorded().boxes.empty());
}

TEST_F(CommandsTest, OpenFolderShowsTheFolderThatHoldsEachItem)
{
    std::wstring file = RealFile(L"inside.txt");
    std::wstring folder = Folder();
    std::wstring folderNoSlash = folder.substr(0, folder.size() - 1);
    // The file gives its folder without the slash, the root and the folder with its slash both
    // give the same shell text, the folder without its slash gives its parent, and the missing
    // item gives nothing: four launches for five rows.
    StartWith({file, L"C:\\", folderNoSlash, L"C:\\nothing\\missing.txt", folder});
    Select({0, 1, 2, 3, 4});
    Click(ID_TBFOLDER);
    ASSERT_EQ(Recorded().launches.size(), 4u);
    EXPECT_EQ(Recorded().launches[0].file, folderNoSlash);
    EXPECT_EQ(Recorded().launches[0].verb, L"(none)");
    EXPECT_EQ(Recorded().launches[0].show, SW_SHOWNORMAL);
    EXPECT_EQ(Recorded().launches[1].file, L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
    // The root's launch also carries "::" as its directory.
    EXPECT_EQ(Recorded().launches[1].directory, L"::");
    EXPECT_EQ(Recorded().launches[2].file, folderNoSlash.substr(0, folderNoSlash.rfind(L'\\')));
    EXPECT_EQ(Recorded().launches[3].file, L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
    EXPECT_TRUE(Recorded().boxes.empty());
}

TEST_F(CommandsTest, HorizontalExtentIsTwiceTheWidestTextAndFollowsResizeNotZoom)
{
    std::wstring wide(200, L'W');
    TMainForm& main = StartWith({L"C:\\short", wide});
    // Measures the widest text in the list box's own font, the same way the form is expected to.
    HDC dc = GetDC(main.ListBox());
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(main.ListBox(), WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(main.ListBox(), dc);
    EXPECT_EQ(main.HorizontalExtent(), 2 * size.cx);

    // A wheel zoom leaves the scroll range alone; a resize measures again in the new font, so the
    // extent changes.
    main.FormMouseWheel(WHEEL_DELTA, true);
    EXPECT_EQ(main.HorizontalExtent(), 2 * size.cx) << "a zoom leaves the range alone";
    SetWindowPos(main.Handle(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_NE(main.HorizontalExtent(), 2 * size.cx) << "a resize measures again in the new font";

    Select({0, 1});
    // Once every row is gone there is nothing to scroll to, and the extent is 0.
    Click(ID_TBCLEAR);
    EXPECT_EQ(main.HorizontalExtent(), 0);
}

TEST_F(CommandsTest, DeleteRemovesTheSelectionAsTheRemoveButtonDoes)
{
    std::wstring ours = DataFolder() + L"Example.url";
    WriteBytes(ours, {'x'});
    StartWith({L"C:\\a", ours, L"C:\\b", L"C:\\c"});
    // Delete with nothing selected changes nothing and, since the list file is gone, shows that
    // nothing is saved either.
    DeleteFileW(DefaultList().c_str());
    SendMessageW(form->ListBox(), WM_KEYDOWN, VK_DELETE, 1);  // nothing selected
    EXPECT_EQ(ListTexts(), (Texts{L"C:\\a", ours, L"C:\\b", L"C:\\c"}));
    EXPECT_FALSE(FileExists(DefaultList()));

    Select({1, 3});
    // The key removes rows 1 and 3 as the remove button does, deleting our own link file with its
    // item.
    SendMessageW(form->ListBox(), WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(ListTexts(), (Texts{L"C:\\a", L"C:\\b"}));
    EXPECT_EQ(SavedItems(), (Texts{L"C:\\a", L"C:\\b"}));
    EXPECT_FALSE(FileExists(ours)) << "our own link file goes with its item";
}

TEST_F(CommandsTest, TypingFindsRowsByTheirNamesAndF3FindsTheNext)
{
    const Texts items{L"C:\\work\\Zeta.txt", L"D:\\Alpha\\beta.doc", L"C:\\x\\alpha.txt", L"C:\\",
                      L"\\\\server\\share\\ALMANAC", L"C:\\y\\日本語.txt", L"C:\\z\\Beta"};
    StartWith(items);
    DeleteFileW(DefaultList().c_str());
    // From row 0, "al" matches alpha.txt by name (2), not D:\Alpha in a path; F3 goes on to
    // ALMANAC (4), then round to 2. After a pause "b" finds Beta (6), another "b" goes round to
    // beta.doc (1), and "q" matches nothing, so row 5 stays.
    struct Step {
        const char* name;
        std::wstring typed;  // L"\x72" (F3 as its virtual key): the next match
        int row;             // the row selected alone afterwards
        bool pauseBefore = false;
    } steps[] = {
        {"a name's start, not the path's", L"al", 2},
        {"letter case ignored, the next match", L"\x72", 4},
        {"round past the end", L"\x72", 2},
        {"a new text after a pause", L"b", 6, true},
        {"the same letter again moves on", L"b", 1},
        {"the drive letter of a path matches no name", L"d", 1, true},
        {"a root is its own name", L"c:", 3, true},
        {"not only Latin letters", L"日本", 5, true},
        {"text that matches nothing leaves the selection", L"q", 5, true},
    };
    Select({0});
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // The 1.1 s sleep lets the next letters start a new text instead of extending the last
        // one.
        if (step.pauseBefore)
            Sleep(1100);
        for (wchar_t ch : step.typed) {
            // A '\x72' is sent as the F3 key; every other character is typed as WM_CHAR.
            if (ch == L'\x72')
                SendMessageW(form->ListBox(), WM_KEYDOWN, VK_F3, 1);
            else
                SendMessageW(form->ListBox(), WM_CHAR, ch, 1);
        }
        EXPECT_EQ(form->SelectedIndices(), std::vector<int>{step.row});
        EXPECT_EQ(SendMessageW(form->ListBox(), LB_GETCARETINDEX, 0, 0), step.row);
    }
    EXPECT_EQ(ListTexts(), items);
    EXPECT_FALSE(FileExists(DefaultList())) << "finding changes nothing, so nothing is saved";
}

TEST_F(CommandsTest, F5AsksTheShellAgainForEveryRowThatShows)
{
    std::wstring there = RealFile(L"there.txt");
    std::wstring goes = RealFile(L"goes.txt");
    StartWith({there, goes, L"C:\\nowhere\\missing.txt"});
    // Lets the start's picture lookups finish, so the count below is the full one.
    PumpMessages();
    size_t asked = form->IconRows().ShellAsks();
    form->ListChanged();  // a change asks only for what it does not know
    EXPECT_EQ(form->IconRows().ShellAsks(), asked);

    DeleteFileW(goes.c_str());
    // F5 asks the shell again for all three rows, even after a file was deleted, and removes none
    // of them.
    SendMessageW(form->ListBox(), WM_KEYDOWN, VK_F5, 1);
    EXPECT_EQ(form->IconRows().AskedRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_GE(form->IconRows().ShellAsks(), asked + 1) << "the rows' pictures are looked up anew";
    EXPECT_EQ(ListTexts(), (Texts{there, goes, L"C:\\nowhere\\missing.txt"}));
}

}  // namespace
}  // namespace nesk::testing
