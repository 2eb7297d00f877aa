// Things taken out of a running Nesk.exe with the mouse of X, as a user does: a right-button
// drag of files and of a link onto another program's OLE drop target, our own drag dropped
// back on the list, and Ctrl + right click bringing up the shell's menu.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/Driver.h"

namespace nesk::e2e {
namespace {

using Lines = std::vector<std::wstring>;
using Record = std::map<std::string, std::vector<std::string>>;

// Turns coordinates and sizes into the wide-string arguments that xdotool and the recorder's
// command line take.
std::wstring Number(long value)
{
    return std::to_wstring(value);
}

// The recorder's "key=value" lines; a key that came several times keeps every value in order.
Record ReadRecord(const std::wstring& path)
{
    Record record;
    std::string text = ReadBytes(path);
    size_t start = 0;
    // Lines are split on '\n' alone, so an empty file gives an empty record. A line without '=' is
    // skipped. For example, "formats=A|B\nallowed=7" gives record["formats"] = {"A|B"} and
    // record["allowed"] = {"7"}.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        size_t equals = line.find('=');
        if (equals != std::string::npos) record[line.substr(0, equals)].push_back(line.substr(equals + 1));
        // When the last line has no newline, end is text.size(), so start moves one past the end
        // and the loop stops.
        start = end + 1;
    }
    return record;
}

// Every test starts with the same four rows in this order: row 0 is fileA, row 1 is fileB, row 2
// is the folder sub and row 3 is the .url shortcut. The recorder writes its "key=value" lines to
// `record` once something is dropped on it, and each test waits for that file to appear.
class OutgoingDragFromNesk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDataFolder();
        folder = TempFolder();
        fileA = folder + L"a.txt";
        fileB = folder + L"b.txt";
        sub = folder + L"sub";
        WriteBytes(fileA, "a");
        WriteBytes(fileB, "b");
        ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
        link = DataFolder() + L"Example Page.url";
        // This URL is what the link-drag test expects back in the recorder's "url" and "contents"
        // values.
        WriteLines(link, {L"[InternetShortcut]", L"URL=http://example.com/page"});
        WriteLines(DefaultList(), {fileA, fileB, sub, link});
        record = folder + L"record.txt";
    }
    void TearDown() override { ResetDataFolder(); }

    std::wstring DefaultList() const { return DataFolder() + L"Nesk.lst"; }

    // Index -1 with FALSE clears every row first, so only the listed rows end up selected. The
    // rows must be given as indexes into the four fixture rows.
    static void Select(HWND main, std::initializer_list<int> rows)
    {
        SendMessageW(ListBox(main), LB_SETSEL, FALSE, -1);
        for (int row : rows) SendMessageW(ListBox(main), LB_SETSEL, TRUE, row);
    }

    // The recorder to the right of Nesk's window.
    std::unique_ptr<NeskProcess> StartRecorder(HWND main, RECT* where)
    {
        // The target is 300 by 250 pixels, 40 pixels right of and below Nesk's top right corner.
        // With window.right = 800 and window.top = 100 it is {840, 140, 1140, 350}, and the
        // recorder gets "record 840 140 300 250".
        RECT window{};
        GetWindowRect(main, &window);
        *where = {window.right + 40, window.top + 40, window.right + 340, window.top + 290};
        // The second argument runs the recorder executable from the build folder instead of
        // Nesk.exe. NeskProcess still owns it and ends it with the test.
        auto recorder = std::make_unique<NeskProcess>(
            QuoteArgument(record) + L" " + Number(where->left) + L" " + Number(where->top) + L" " +
                Number(where->right - where->left) + L" " + Number(where->bottom - where->top),
            BuildDir() + L"\\nesk_drop_recorder.exe");
        return recorder;
    }

    // Presses the right button on `from`, moves out of the drag rectangle, keeps the button
    // down through the wait before a file drag, goes to `to` in a few steps and lets go.
    static void RightDrag(POINT from, POINT to)
    {
        // In xdotool, button 3 is the right button. The 30-pixel move leaves the drag rectangle,
        // and the 1.3 s that follows is the held wait. The stops halfway and just short of the
        // target give the target drag-over events before the drop.
        Xdotool({L"mousemove", Number(from.x), Number(from.y), L"sleep", L"0.3", L"mousedown", L"3", L"sleep", L"0.4",
                 L"mousemove", Number(from.x + 30), Number(from.y + 2), L"sleep", L"1.3",
                 L"mousemove", Number((from.x + to.x) / 2), Number((from.y + to.y) / 2), L"sleep", L"0.3",
                 L"mousemove", Number(to.x - 10), Number(to.y - 10), L"sleep", L"0.3",
                 L"mousemove", Number(to.x), Number(to.y), L"sleep", L"0.5", L"mouseup", L"3", L"sleep", L"0.3"});
    }

    // Full paths: folder ends with a backslash, and record lies inside it.
    std::wstring folder, fileA, fileB, sub, link, record;
};

// Rows 0 to 2 are selected and the drag starts on row 1, so the three file-system items leave
// together and the shortcut stays behind.
TEST_F(OutgoingDragFromNesk, FilesAndAFolderLeaveAsOneFileDrag)
{
    NeskProcess nesk;
    HWND main = nesk.MainWindow();
    RECT target{};
    auto recorder = StartRecorder(main, &target);
    Select(main, {0, 1, 2});
    RightDrag(ListRowPoint(main, 1), {(target.left + target.right) / 2, (target.top + target.bottom) / 2});

    // The record file only appears after a drop, so its absence within 5 s means the drag never
    // reached the recorder.
    ASSERT_TRUE(WaitFor([&] { return FileExists(record); }, 5000)) << "nothing was dropped on the recorder";
    Record got = ReadRecord(record);
    // The recorder writes one "formats" line with every offered format joined by '|' in the order
    // it met them, so this also checks the order.
    EXPECT_EQ(got["formats"], std::vector<std::string>{
                                  "InShellDragLoop|Preferred DropEffect|CF_HDROP|Shell IDList Array|FileNameW|FileName"});
    EXPECT_EQ(got["allowed"], std::vector<std::string>{"7"});  // copy, move and link
    // The dropped paths come in list order, not in the order the drag touched them.
    EXPECT_EQ(got["hdrop"], (std::vector<std::string>{Utf8(fileA), Utf8(fileB), Utf8(sub)}));
    EXPECT_EQ(got["preferred"], std::vector<std::string>{"0"});

    EXPECT_EQ(ListItems(main), (Lines{fileA, fileB, sub, link})) << "a drag out changes nothing";
    EXPECT_TRUE(FileExists(fileA) && FileExists(fileB)) << "the recorder only copies";
    ASSERT_TRUE(nesk.Close());
}

TEST_F(OutgoingDragFromNesk, LeftButtonDragsTheSelectionOutAtOnce)
{
    NeskProcess nesk;
    HWND main = nesk.MainWindow();
    RECT target{};
    auto recorder = StartRecorder(main, &target);
    Select(main, {0, 2});
    // The drag starts on row 2, which is selected, so rows 0 and 2 leave and row 1 does not.
    POINT from = ListRowPoint(main, 2), to{(target.left + target.right) / 2, (target.top + target.bottom) / 2};
    // No pause anywhere: the left button has no wait before the file drag.
    Xdotool({L"mousemove", Number(from.x), Number(from.y), L"sleep", L"0.3", L"mousedown", L"1", L"sleep", L"0.2",
             L"mousemove", Number(from.x + 30), Number(from.y + 2), L"sleep", L"0.3",
             L"mousemove", Number((from.x + to.x) / 2), Number((from.y + to.y) / 2), L"sleep", L"0.3",
             L"mousemove", Number(to.x - 10), Number(to.y - 10), L"sleep", L"0.3",
             L"mousemove", Number(to.x), Number(to.y), L"sleep", L"0.5", L"mouseup", L"1", L"sleep", L"0.3"});

    ASSERT_TRUE(WaitFor([&] { return FileExists(record); }, 5000)) << "nothing was dropped on the recorder";
    Record got = ReadRecord(record);
    EXPECT_EQ(got["hdrop"], (std::vector<std::string>{Utf8(fileA), Utf8(sub)}));
    EXPECT_EQ(got["allowed"], std::vector<std::string>{"7"});
    EXPECT_EQ(ListItems(main), (Lines{fileA, fileB, sub, link})) << "a drag out changes nothing";

    // Pressed and let go on a selected row without a move: that row alone is selected.
    Select(main, {0, 2});
    POINT at = ListRowPoint(main, 0);
    Xdotool({L"mousemove", Number(at.x), Number(at.y), L"sleep", L"0.2", L"click", L"1", L"sleep", L"0.3"});
    // The buffer holds four indexes, one per fixture row. LB_GETSELITEMS returns a count, or a
    // negative error, which the resize turns into an empty vector.
    std::vector<int> selected(4, -1);
    int count = static_cast<int>(SendMessageW(ListBox(main), LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected.data())));
    selected.resize(count > 0 ? count : 0);
    EXPECT_EQ(selected, std::vector<int>{0});
    ASSERT_TRUE(nesk.Close());
}

// A .url row leaves as virtual file contents plus a URL instead of a path, so no CF_HDROP paths
// are recorded, although the format is offered last.
TEST_F(OutgoingDragFromNesk, ShortcutItemLeavesAsALinkDrag)
{
    NeskProcess nesk;
    HWND main = nesk.MainWindow();
    RECT target{};
    auto recorder = StartRecorder(main, &target);
    Select(main, {3});
    RightDrag(ListRowPoint(main, 3), {(target.left + target.right) / 2, (target.top + target.bottom) / 2});

    ASSERT_TRUE(WaitFor([&] { return FileExists(record); }, 5000)) << "nothing was dropped on the recorder";
    Record got = ReadRecord(record);
    EXPECT_EQ(got["formats"], std::vector<std::string>{"InShellDragLoop|Preferred DropEffect|FileGroupDescriptorW|"
                                                       "FileGroupDescriptor|FileContents|UniformResourceLocator|"
                                                       "CF_TEXT|CF_HDROP"});
    EXPECT_EQ(got["allowed"], std::vector<std::string>{"5"});  // copy and link
    // The recorder writes bytes outside printable text as \xNN, so the URL's closing NUL and the
    // file's CR LF pairs show up here as text.
    EXPECT_EQ(got["url"], std::vector<std::string>{"http://example.com/page\\x00"});
    EXPECT_EQ(got["descriptor"], std::vector<std::string>{"Example Page.url"});
    EXPECT_EQ(got["contents"], std::vector<std::string>{"[InternetShortcut]\\x0D\\x0AURL=http://example.com/page\\x0D\\x0A"});
    EXPECT_EQ(got["preferred"], std::vector<std::string>{"4"});
    EXPECT_TRUE(got["hdrop"].empty());
    EXPECT_EQ(ListItems(main), (Lines{fileA, fileB, sub, link}));
    ASSERT_TRUE(nesk.Close());
}

TEST_F(OutgoingDragFromNesk, OwnDragDroppedBackOnTheListChangesNothing)
{
    NeskProcess nesk;
    HWND main = nesk.MainWindow();
    // The list file's exact bytes before the drag; any save during the round trip would show up as
    // a difference.
    std::string before = ReadBytes(DefaultList());
    Select(main, {0, 1});
    // Out over the toolbar (the mouse leaves the list, so its targets are on again) and back
    // onto the last row.
    RECT list{};
    GetWindowRect(ListBox(main), &list);
    // Row 3 is the last row, so a drop there that the list took in would move rows 0 and 1 or add
    // copies of them.
    POINT from = ListRowPoint(main, 0), to = ListRowPoint(main, 3);
    Xdotool({L"mousemove", Number(from.x), Number(from.y), L"sleep", L"0.3", L"mousedown", L"3", L"sleep", L"0.4",
             L"mousemove", Number(from.x + 30), Number(from.y + 2), L"sleep", L"1.3",
             L"mousemove", Number(list.left + 60), Number(list.top - 20), L"sleep", L"0.4",
             L"mousemove", Number(to.x), Number(to.y), L"sleep", L"0.4",
             L"mousemove", Number(to.x + 5), Number(to.y), L"sleep", L"0.5", L"mouseup", L"3", L"sleep", L"0.5"});

    EXPECT_EQ(ListItems(main), (Lines{fileA, fileB, sub, link}));
    EXPECT_EQ(ReadBytes(DefaultList()), before);
    ASSERT_TRUE(nesk.Close());
}

TEST_F(OutgoingDragFromNesk, CtrlRightClickOpensTheShellMenuAndEscapeClosesIt)
{
    NeskProcess nesk;
    HWND main = nesk.MainWindow();
    Select(main, {0, 1});
    POINT at = ListRowPoint(main, 1);
    // Ctrl is held down only around the right click, so the key's state at the click is what opens
    // the shell menu instead of Nesk's own.
    Xdotool({L"mousemove", Number(at.x), Number(at.y), L"sleep", L"0.2", L"keydown", L"ctrl", L"click", L"3",
             L"keyup", L"ctrl"});
    HWND menu = nullptr;
    // FindPopupMenu is polled until a menu belonging to Nesk's process shows up.
    ASSERT_TRUE(WaitFor([&] { return (menu = FindPopupMenu(nesk.Id())) != nullptr; }, 5000)) << "no menu opened";
    Xdotool({L"key", L"Escape"});
    EXPECT_TRUE(WaitFor([&] { return FindPopupMenu(nesk.Id()) == nullptr; }, 5000)) << "the menu is still open";
    EXPECT_EQ(ListItems(main), (Lines{fileA, fileB, sub, link}));
    ASSERT_TRUE(nesk.Close());
}

}  // namespace
}  // namespace nesk::e2e
