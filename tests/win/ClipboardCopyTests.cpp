// The list's copy keys on the clipboard: the file manager's formats for a Copy, and text.
#include <optional>

#include "ClipboardTestSupport.h"
#include "DropTestSupport.h"
#include "ole/ClipboardBytes.h"
#include "ole/win32/ClipboardCopy.h"
#include "ole/win32/ClipboardMedia.h"
#include "platform/win32/Win32Services.h"

namespace nesk::testing {
namespace {

// Each test gets a fresh folder holding two files, one with a non-ASCII name, and a subfolder,
// plus a test form that the copy calls take as their owner window.
class ClipboardCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallWin32Services();
        folder_ = FreshFolder(L"nesk-clipboard-copy");
        MakeFile(folder_ + L"\\a.txt");
        MakeFile(folder_ + L"\\日本語.txt");
        MakeFolder(folder_ + L"\\sub");
        owner_ = CreateTestForm();
    }
    // The form is destroyed after every test, so each test creates its own owner.
    void TearDown() override { DestroyWindow(owner_); }

    std::wstring folder_;
    HWND owner_ = nullptr;
};

TEST_F(ClipboardCopy, FilesGoAsTheFileManagersCopyPutsThem)
{
    // The list is not in sorted order and starts with the non-ASCII name, so the equality check
    // below shows both that the order is kept and that wide names survive.
    std::vector<std::wstring> files = {folder_ + L"\\日本語.txt", folder_ + L"\\sub", folder_ + L"\\a.txt"};
    // The link argument is empty here, so no text should go out; the last check of this test
    // expects that.
    CopyFilesToClipboard(owner_, files, L"");

    std::optional<std::vector<uint8_t>> drop = ClipboardBytes(CF_HDROP);
    ASSERT_TRUE(drop);
    DropFilesContent content = ParseDropFiles(drop->data(), drop->size());
    EXPECT_TRUE(content.valid);
    EXPECT_EQ(content.names, files);

    std::optional<std::vector<uint8_t>> effect =
        ClipboardBytes(ClipboardFormatId(TClipboardFormatKind::PreferredDropEffect));
    ASSERT_TRUE(effect);
    // The preferred drop effect is a DWORD, read as little-endian bytes: DROPEFFECT_COPY is 1, so
    // the bytes are 01 00 00 00.
    ASSERT_GE(effect->size(), 4u);
    EXPECT_EQ((*effect)[0], 1) << "DROPEFFECT_COPY, so the file manager's Paste copies";
    EXPECT_EQ((*effect)[1] | (*effect)[2] | (*effect)[3], 0);

    std::optional<std::vector<uint8_t>> name = ClipboardBytes(ClipboardFormatId(TClipboardFormatKind::UnicodeFilename));
    ASSERT_TRUE(name);
    // The single-name format carries one path only, read up to its terminating null; it is
    // expected to be the first file of the list.
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(name->data())), files.front());

    std::optional<std::vector<uint8_t>> lists = ClipboardBytes(ClipboardFormatId(TClipboardFormatKind::PIDL));
    ASSERT_TRUE(lists);
    // A CIDA holds the id list of the common parent folder first, then one id list per item, so
    // three files give four entries.
    std::optional<std::vector<FormatBytes>> cida = ParseCida(lists->data(), lists->size());
    ASSERT_TRUE(cida);
    EXPECT_EQ(cida->size(), files.size() + 1) << "the common folder, then one list per file";

    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "no text for files alone";
}

TEST_F(ClipboardCopy, ALinkAddsItsAddressAndTextReplacesWhatWasThere)
{
    // With a link, its address also goes out as Unicode text, and the file drop is still offered
    // beside it.
    CopyFilesToClipboard(owner_, {folder_ + L"\\a.txt"}, L"https://example.com/a?b=c");
    EXPECT_EQ(ClipboardText(), L"https://example.com/a?b=c");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));

    // Copying plain text is expected to replace the whole clipboard, so the file drop from the
    // call above has to disappear.
    CopyTextToClipboard(owner_, L"C:\\one\r\nD:\\two");
    EXPECT_EQ(ClipboardText(), L"C:\\one\r\nD:\\two");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP)) << "the earlier file list is gone";
}

}  // namespace
}  // namespace nesk::testing
