// TDropFileSource read as drop targets read it: its formats in order, their bytes and media,
// during a real drag and outside one, and what Execute answers for each way a drag ends.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/DropFilesBlock.h"
#include "ole/ClipboardBytes.h"
#include "ole/win32/DropFileSource.h"
#include "shell/IdLists.h"
#include "shell/win32/ShellIdLists.h"
#include "win/DragSourceTestSupport.h"
#include "win/MainFormTestSupport.h"

namespace nesk {
namespace {

using testing::Block;
using testing::Cf;
using testing::ReadData;

// Wine's identifier lists carry the folders' access times, and the first read of a folder
// changed since it was last read moves its access time: two parses a moment apart can then
// differ. Parsing the paths once beforehand settles them.
void SettleAccessTimes(const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths)
        PathToIdList(path);
}

// An empty IdListBytes when the path cannot be parsed, so a comparison against it fails instead of
// reading a null list.
IdListBytes IdListOf(const std::wstring& path)
{
    UniquePidl list = PathToIdList(path);
    return list ? CopyIdList(reinterpret_cast<const uint8_t*>(list.get())) : IdListBytes{};
}

// Splits each UTF-16 unit into its low byte, then its high byte, and appends a terminating zero
// unit. For example, L"ab" gives 61 00 62 00 00 00.
Block Utf16z(const std::wstring& text)
{
    Block bytes;
    for (wchar_t c : text + L'\0') {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

class DropFileSourceTest : public testing::DragSourceTest {
protected:
    void SetUp() override
    {
        DragSourceTest::SetUp();
        // CreateDirectoryW's result is ignored because the folder may remain from an earlier test.
        // EmptyFolder then removes what that test left in it.
        folder = testing::TempFolder() + L"drag\\";
        CreateDirectoryW(folder.c_str(), nullptr);
        testing::EmptyFolder(folder);
    }

    // Writes a one-byte file so the path exists. The shell identifier lists read later need a real
    // file to parse.
    std::wstring File(const std::wstring& name)
    {
        std::wstring path = folder + name;
        testing::WriteBytes(path, {'x'});
        return path;
    }

    std::wstring folder;
    TDropFileSource source;
};

TEST_F(DropFileSourceTest, OffersItsFormatsInOrderWhileTheDragRuns)
{
    // One name outside ASCII, so the wide and 8-bit name formats below differ in their bytes.
    std::vector<std::wstring> files{File(L"\u65E5\u672C.txt"), File(L"b.txt")};
    source.SetFiles(files);
    // Done before the drag, so the lists the source builds during it match the ones IdListOf
    // builds afterwards.
    SettleAccessTimes(files);
    testing::DragTargetWindow target;
    ASSERT_TRUE(target.Ready());

    std::vector<FORMATETC> offered;
    std::vector<std::wstring> names, setNames;
    testing::DataRead inLoop, preferred, hdrop, hdropStream, anyKind, cida, wide, ansi;
    // Runs at the target's first DragOver, while the source's drag loop is live, so the drag-time
    // formats such as InShellDragLoop are still offered.
    target.duringDrag = [&](IDataObject* data) {
        offered = testing::EnumerateFormats(data, DATADIR_GET);
        names = testing::FormatNames(data);
        setNames = testing::FormatNames(data, DATADIR_SET);
        inLoop = ReadData(data, Cf(L"InShellDragLoop"));
        preferred = ReadData(data, Cf(L"Preferred DropEffect"));
        hdrop = ReadData(data, CF_HDROP);
        hdropStream = ReadData(data, CF_HDROP, TYMED_ISTREAM);
        // Every medium bit set, to see which medium the source chooses when any would do.
        anyKind = ReadData(data, CF_HDROP, static_cast<DWORD>(-1));
        cida = ReadData(data, Cf(L"Shell IDList Array"));
        wide = ReadData(data, Cf(L"FileNameW"));
        ansi = ReadData(data, Cf(L"FileName"), TYMED_ISTREAM);
    };
    // The target shows copy and lets go of the button after two DragOver calls, so the drag ends
    // in a drop on it.
    TDragResult result = target.Drag([&] { return source.Execute(); });

    EXPECT_EQ(result, drDropCopy);
    EXPECT_EQ(target.drops, 1);
    // The file drag allows all three effects, and the target narrows them to copy.
    EXPECT_EQ(target.offeredEffects, static_cast<DWORD>(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"InShellDragLoop", L"Preferred DropEffect", L"CF_HDROP",
                                                L"Shell IDList Array", L"FileNameW", L"FileName"}));
    for (const FORMATETC& format : offered) {
        SCOPED_TRACE(testing::FormatName(format.cfFormat));
        EXPECT_EQ(format.ptd, nullptr);
        EXPECT_EQ(format.dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
        EXPECT_EQ(format.lindex, -1);
        // Each offered format can be had in global memory or as a stream.
        EXPECT_EQ(format.tymed, static_cast<DWORD>(TYMED_HGLOBAL | TYMED_ISTREAM));
    }
    // The formats a target may write back through SetData, listed in the set direction.
    EXPECT_EQ(setNames, (std::vector<std::wstring>{L"Logical Performed DropEffect", L"TargetCLSID",
                                                   L"Paste Succeeded", L"Performed DropEffect"}));

    // Each is a little-endian DWORD: 1 while the drag runs, and 0 (DROPEFFECT_NONE) as the
    // preferred effect, so no effect is preferred.
    EXPECT_EQ(inLoop.bytes, (Block{1, 0, 0, 0}));
    EXPECT_EQ(preferred.bytes, (Block{0, 0, 0, 0}));

    ASSERT_EQ(hdrop.result, S_OK);
    EXPECT_EQ(hdrop.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(hdrop.bytes, BuildDropFiles(files)) << "wide names, point 0,0, one final empty name";
    EXPECT_EQ(ParseDropFiles(hdrop.bytes.data(), hdrop.bytes.size()).names, files);
    EXPECT_EQ(hdropStream.tymed, static_cast<DWORD>(TYMED_ISTREAM));
    // The stream carries the same bytes as the global memory block.
    EXPECT_EQ(hdropStream.bytes, hdrop.bytes);
    EXPECT_EQ(anyKind.tymed, static_cast<DWORD>(TYMED_HGLOBAL)) << "a request for any medium gets global memory";

    ASSERT_EQ(cida.result, S_OK);
    auto lists = ParseCida(cida.bytes.data(), cida.bytes.size());
    ASSERT_TRUE(lists);
    // One parent list followed by one list for each of the two files.
    ASSERT_EQ(lists->size(), 3u);
    EXPECT_EQ((*lists)[0], IdListOf(folder)) << "the folder both files are in";
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(IdListItemCount((*lists)[i + 1].data()), 1u);
        IdListBytes full = IdListOf(files[i]);
        ASSERT_GE(full.size(), (*lists)[i + 1].size());
        // A child list holds only the file's last item. Its bytes must match the end of the file's
        // full list, which is the folder's items followed by that same item.
        EXPECT_TRUE(std::equal((*lists)[i + 1].begin(), (*lists)[i + 1].end(), full.end() - (*lists)[i + 1].size()));
    }

    // FileNameW carries only the first file, as a terminated wide string.
    EXPECT_EQ(wide.bytes, Utf16z(files[0]));
    Block expectedAnsi;
    // The folder is copied one byte per character, then the first file's name as the 8-bit bytes
    // listed below, ending in a zero.
    for (wchar_t c : folder)
        expectedAnsi.push_back(static_cast<uint8_t>(c));  // the temporary folder's path is ASCII
    for (uint8_t b : Block{0x93, 0xFA, 0x96, 0x7B, '.', 't', 'x', 't', 0})
        expectedAnsi.push_back(b);
    EXPECT_EQ(ansi.tymed, static_cast<DWORD>(TYMED_ISTREAM));
    EXPECT_EQ(ansi.bytes, expectedAnsi);

    // Afterwards the paths stay for the own-drag test, and the drag's values are gone.
    EXPECT_EQ(source.Files(), files);
    // Outside a drag, CF_HDROP comes first because the two drag-time formats are no longer
    // offered.
    EXPECT_EQ(testing::FormatNames(source.DataObject()).front(), L"CF_HDROP");
    EXPECT_EQ(ReadData(source.DataObject(), Cf(L"InShellDragLoop")).result, DV_E_FORMATETC);
}

TEST_F(DropFileSourceTest, ExecuteAnswersHowTheDragEnded)
{
    source.SetFiles({File(L"a.txt")});
    struct Case {
        const char* name;
        DWORD shown;
        bool optimizedMove;
        TDragResult result;
        int drops;
    } cases[] = {
        {"copied", DROPEFFECT_COPY, false, drDropCopy, 1},
        {"moved", DROPEFFECT_MOVE, false, drDropMove, 1},
        {"linked", DROPEFFECT_LINK, false, drDropLink, 1},
        {"released where nothing was shown", DROPEFFECT_NONE, false, drCancel, 0},
        {"moved by the target itself", DROPEFFECT_MOVE, true, drDropMove, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh target for each case, so its counters and its effect start anew.
        testing::DragTargetWindow target;
        ASSERT_TRUE(target.Ready());
        target.showEffect = c.shown;
        if (c.optimizedMove)
            target.onDrop = [](IDataObject* data, DWORD& effect) {
                FORMATETC format{Cf(L"Performed DropEffect"), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
                STGMEDIUM medium{TYMED_HGLOBAL, {}, nullptr};
                // GMEM_FIXED makes the handle the memory's address, so it is written through
                // directly. SetData's TRUE hands the block to the data object.
                medium.hGlobal = GlobalAlloc(GMEM_FIXED, 4);
                *static_cast<DWORD*>(medium.hGlobal) = DROPEFFECT_MOVE;
                EXPECT_EQ(data->SetData(&format, &medium, TRUE), S_OK);
                effect = DROPEFFECT_NONE;  // the files are moved already: the source deletes nothing
            };
        EXPECT_EQ(target.Drag([&] { return source.Execute(); }), c.result);
        // When the target shows no effect, the release ends the drag without a Drop call, and
        // Execute answers drCancel.
        EXPECT_EQ(target.drops, c.drops);
        EXPECT_GE(target.enters, 1);
    }
}

TEST_F(DropFileSourceTest, ASecondDragWhileOneRunsIsRefused)
{
    source.SetFiles({File(L"a.txt")});
    testing::DragTargetWindow target;
    ASSERT_TRUE(target.Ready());
    bool refused = false;
    target.duringDrag = [&](IDataObject*) {
        try {
            // A nested Execute from inside the running drag must throw std::runtime_error rather
            // than start a second drag loop.
            source.Execute();
        } catch (const std::runtime_error&) {
            refused = true;
        }
    };
    EXPECT_EQ(target.Drag([&] { return source.Execute(); }), drDropCopy) << "the running drag goes on";
    EXPECT_TRUE(refused);
}

TEST_F(DropFileSourceTest, IdentifierListsAreRelativeToTheDeepestCommonFolder)
{
    CreateDirectoryW((folder + L"A").c_str(), nullptr);
    CreateDirectoryW((folder + L"B").c_str(), nullptr);
    std::vector<std::wstring> files{File(L"A\\x.txt"), File(L"B\\y.txt")};
    source.SetFiles(files);
    SettleAccessTimes(files);
    testing::DataRead cida = ReadData(source.DataObject(), Cf(L"Shell IDList Array"));
    ASSERT_EQ(cida.result, S_OK);
    auto lists = ParseCida(cida.bytes.data(), cida.bytes.size());
    ASSERT_TRUE(lists);
    // The parent and one child list for each file. The parent is the deepest folder holding both A
    // and B.
    ASSERT_EQ(lists->size(), 3u);
    EXPECT_EQ((*lists)[0], IdListOf(folder)) << "the folder that holds A and B";
    // Two items, because each child is relative to the parent: the subfolder, then the file.
    EXPECT_EQ(IdListItemCount((*lists)[1].data()), 2u) << "folder, file";
    EXPECT_EQ(IdListItemCount((*lists)[2].data()), 2u);

    // Another list of paths gets lists of its own.
    source.SetFiles({files[0]});
    cida = ReadData(source.DataObject(), Cf(L"Shell IDList Array"));
    lists = ParseCida(cida.bytes.data(), cida.bytes.size());
    ASSERT_TRUE(lists);
    // With only A\x.txt left, the parent moves down to A and there is one child.
    ASSERT_EQ(lists->size(), 2u);
    EXPECT_EQ((*lists)[0], IdListOf(folder + L"A\\"));
    // The files are deleted first because RemoveDirectoryW only removes empty folders.
    for (const std::wstring& file : files)
        DeleteFileW(file.c_str());
    RemoveDirectoryW((folder + L"A").c_str());
    RemoveDirectoryW((folder + L"B").c_str());
}

TEST_F(DropFileSourceTest, PathsLongerThanMaxPathAreOfferedWhole)
{
    // 3 + 150 + 1 + 150 + 6 = 310 characters, past MAX_PATH's 260. The path names no existing
    // file.
    std::wstring longPath = L"C:\\" + std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b') + L"\\c.txt";
    std::vector<std::wstring> files{longPath, File(L"d.txt")};
    source.SetFiles(files);
    IDataObject* data = source.DataObject();
    testing::DataRead hdrop = ReadData(data, CF_HDROP);
    EXPECT_EQ(ParseDropFiles(hdrop.bytes.data(), hdrop.bytes.size()).names, files);
    EXPECT_EQ(ReadData(data, Cf(L"FileNameW")).bytes, Utf16z(longPath));
    Block ansi = ReadData(data, Cf(L"FileName")).bytes;
    // One byte for each ASCII character plus the terminating zero: 311 bytes.
    EXPECT_EQ(ansi.size(), longPath.size() + 1);
    // The path names nothing the namespace knows: that one format fails, the others stand.
    EXPECT_EQ(ReadData(data, Cf(L"Shell IDList Array")).result, DV_E_FORMATETC);
}

}  // namespace
}  // namespace nesk
