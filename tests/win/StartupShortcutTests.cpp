// The shortcuts that start lists with Windows: made where asked, read back through the
// shell's own IShellLinkW, told apart per list, and deleted.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <shobjidl.h>

#include "platform/win32/Com.h"
#include "shell/win32/StartupShortcut.h"
#include "support/TestFiles.h"

namespace nesk::testing {
namespace {

using testfiles::FileExists;

struct ReadBack {
    std::wstring target, arguments;
};

// Independent of the code under test: the shortcut as the shell reads it.
ReadBack ReadShortcut(const std::wstring& path)
{
    ComPtr<IShellLinkW> link;
    EXPECT_HRESULT_SUCCEEDED(
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid()));
    ComPtr<IPersistFile> file = link.As<IPersistFile>();
    EXPECT_HRESULT_SUCCEEDED(file->Load(path.c_str(), STGM_READ));
    wchar_t target[MAX_PATH] = {}, arguments[1024] = {};
    EXPECT_HRESULT_SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH));
    EXPECT_HRESULT_SUCCEEDED(link->GetArguments(arguments, 1024));
    return {target, arguments};
}

class StartupShortcutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = testfiles::SystemTempFolder() + L"NeskStartupTest\\";
        testfiles::RemoveTree(root_);
        CreateDirectoryW(root_.c_str(), nullptr);
        folder_ = root_ + L"Startup";
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW((root_ + L"Program").c_str(), nullptr);
        program_ = root_ + L"Program\\Nesk.exe";
        testfiles::WriteWholeFile(program_, "MZ");
    }
    void TearDown() override { testfiles::RemoveTree(root_); }

    StartupShortcut For(const std::wstring& list) const { return StartupShortcut(list, folder_, program_); }

    ComInitialization com;
    std::wstring root_, folder_, program_;
};

TEST_F(StartupShortcutTest, CreatedReadBackAndRemoved)
{
    struct Case {
        std::wstring list, fileName, arguments;
    } cases[] = {
        {L"", L"Nesk.lnk", L""},
        {L"D:\\Lists\\Work.Nesk.log", L"Nesk - Work.lnk", L"\"D:\\Lists\\Work.Nesk.log\""},
        {L"C:\\マイ リスト\\仕事.Nesk.log", L"Nesk - 仕事.lnk", L"\"C:\\マイ リスト\\仕事.Nesk.log\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.list));
        StartupShortcut shortcut = For(c.list);
        EXPECT_FALSE(shortcut.Exists());
        std::wstring path = shortcut.Create();
        EXPECT_EQ(path, folder_ + L"\\" + c.fileName);
        ASSERT_TRUE(FileExists(path));
        ReadBack link = ReadShortcut(path);
        EXPECT_EQ(link.target, program_);
        EXPECT_EQ(link.arguments, c.arguments);
        EXPECT_TRUE(shortcut.Exists());
        EXPECT_EQ(shortcut.Create(), path);  // a second tick makes no second shortcut
        EXPECT_TRUE(shortcut.Remove());
        EXPECT_FALSE(FileExists(path));
        EXPECT_FALSE(shortcut.Exists());
    }
}

TEST_F(StartupShortcutTest, EachListFindsOnlyItsOwnShortcut)
{
    StartupShortcut defaultList = For(L""), work = For(L"D:\\Lists\\Work.Nesk.log"),
                    otherWork = For(L"E:\\Old\\Work.Nesk.log");
    std::wstring defaultPath = defaultList.Create();
    std::wstring workPath = work.Create();
    EXPECT_FALSE(otherWork.Exists());
    // Another list of the same file name gets the next free name, not the first one's.
    std::wstring otherPath = otherWork.Create();
    EXPECT_EQ(otherPath, folder_ + L"\\Nesk - Work (2).lnk");
    EXPECT_EQ(ReadShortcut(otherPath).arguments, L"\"E:\\Old\\Work.Nesk.log\"");

    // A renamed shortcut, and one typed in another letter case, still count.
    std::wstring renamed = folder_ + L"\\Nesk work list.lnk";
    ASSERT_TRUE(MoveFileW(workPath.c_str(), renamed.c_str()));
    EXPECT_EQ(For(L"d:\\lists\\WORK.Nesk.log").Find(), std::vector<std::wstring>{renamed});

    EXPECT_TRUE(work.Remove());
    EXPECT_FALSE(FileExists(renamed));
    EXPECT_TRUE(FileExists(defaultPath));
    EXPECT_TRUE(FileExists(otherPath));
    EXPECT_TRUE(defaultList.Exists());
    EXPECT_TRUE(otherWork.Exists());
}

TEST_F(StartupShortcutTest, OtherProgramsShortcutsAreNotOurs)
{
    // A shortcut with our name that starts another program, and one of ours for the default
    // list made by a Nesk.exe that has moved since.
    StartupShortcut foreign(L"", folder_, root_ + L"Program\\Other.exe");
    std::wstring foreignPath = foreign.Create();
    EXPECT_FALSE(For(L"").Exists());
    std::wstring ours = For(L"").Create();
    EXPECT_NE(ours, foreignPath);
    StartupShortcut moved(L"", folder_, L"C:\\Elsewhere\\nesk.EXE");
    EXPECT_EQ(moved.Find(), std::vector<std::wstring>{ours});
    EXPECT_TRUE(For(L"").Remove());
    EXPECT_TRUE(FileExists(foreignPath));
}

TEST_F(StartupShortcutTest, TheUsersStartupFolderIsTheDefault)
{
    std::wstring startup = StartupFolder();
    ASSERT_FALSE(startup.empty());
    DWORD attributes = GetFileAttributesW(startup.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // A list no user has, so the prefix's own Startup folder is left as it was.
    StartupShortcut shortcut(L"Z:\\nesk-startup-test\\Probe.Nesk.log");
    std::wstring path = shortcut.Create();
    EXPECT_EQ(path, startup + L"\\Nesk - Probe.lnk");
    EXPECT_EQ(ReadShortcut(path).target, ProgramPath());
    EXPECT_TRUE(shortcut.Remove());
    EXPECT_FALSE(FileExists(path));
}

}  // namespace
}  // namespace nesk::testing
