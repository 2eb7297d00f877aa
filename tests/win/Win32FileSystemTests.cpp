// The probes, path case, redirection switch and atomic writes on the real (Wine) system.
#include "platform/win32/WinApi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "list/TextFile.h"
#include "platform/Probes.h"
#include "platform/Redirection.h"
#include "platform/Services.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Services.h"
#include "support/UnixSide.h"

namespace nesk {
namespace {

// The deleter for unique_ptr over HANDLE, which is void*. unique_ptr calls it only for non-null
// handles.
struct HandleCloser {
    void operator()(HANDLE h) const { ::CloseHandle(h); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// Held open with no sharing at all, as another program might.
UniqueHandle HoldExclusively(const std::wstring& path)
{
    // Share mode 0 denies every other open. OPEN_ALWAYS creates the file if it is missing.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open becomes null, so the deleter never sees INVALID_HANDLE_VALUE.
    return UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

bool EndsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::wstring> Names(const std::wstring& pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    // Returns bare names, not full paths. A missing folder or no match gives an empty list.
    HANDLE find = ::FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return names;
}

class Win32FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saves the installed platform services and restores them in TearDown, so the Win32
        // services installed here do not leak into other tests.
        saved_ = Platform();
        InstallWin32Services();
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // The process id keeps concurrent runs from sharing a folder.
        folder_ = std::wstring(temp) + L"nesk_fs_" + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(folder_.c_str(), nullptr);
        ASSERT_NE(::GetFileAttributesW(folder_.c_str()), INVALID_FILE_ATTRIBUTES);
    }

    void TearDown() override
    {
        RemoveTree(folder_);
        Platform() = saved_;
    }

    static void RemoveTree(const std::wstring& path)
    {
        for (const std::wstring& name : Names(path + L"\\*")) {
            std::wstring child = path + L"\\" + name;
            DWORD a = ::GetFileAttributesW(child.c_str());
            ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY))
                RemoveTree(child);
            else
                ::DeleteFileW(child.c_str());
        }
        ::RemoveDirectoryW(path.c_str());
    }

    std::wstring In(const std::wstring& name) const { return folder_ + L"\\" + name; }

    static std::string Read(const std::wstring& path)
    {
        // Goes through the service under test and lets its FileError propagate.
        std::vector<uint8_t> bytes = Fs().ReadAll(path);
        return std::string(bytes.begin(), bytes.end());
    }

    static void Write(const std::wstring& path, const std::string& text)
    {
        // This is the atomic write under test; it throws FileError when the save fails.
        Fs().WriteAll(path, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // Temporary files the atomic write may have left behind.
    std::vector<std::wstring> Leftovers() const { return Names(folder_ + L"\\*.tmp"); }

    std::wstring folder_;
    Services saved_;
};

// ---- probes ----

wchar_t UnmappedLetter()
{
    DWORD drives = ::GetLogicalDrives();
    // Bit 0 of the drive mask is A, so Q is 1 << 16. A, C, D, E and Z are never tried. The
    // function returns 0 when every listed letter is mapped.
    for (wchar_t letter : std::wstring(L"QRSTUVWXYPONMLKJIGHFB"))
        if (!(drives & (1u << (letter - L'A')))) return letter;
    return 0;
}

TEST_F(Win32FileSystemTest, DriveRootIsAFolderAndNoFile)
{
    EXPECT_TRUE(ProbeDrive(L"C:\\"));
    EXPECT_TRUE(ProbeFolder(L"C:\\"));
    EXPECT_FALSE(ProbeFile(L"C:\\"));
    EXPECT_TRUE(ProbeFolder(L"c:\\"));
}

TEST_F(Win32FileSystemTest, UnmappedLetterAnswersNoAndRestoresTheErrorMode)
{
    wchar_t letter = UnmappedLetter();
    ASSERT_NE(letter, 0);
    const std::wstring path = std::wstring(1, letter) + L":\\x";
    // SetErrorMode returns the mode it replaces. Reading it back after the probes shows whether
    // they left the caller's mode in place.
    const UINT callerMode = SEM_NOOPENFILEERRORBOX;
    UINT original = ::SetErrorMode(callerMode);
    bool drive = ProbeDrive(path), folder = ProbeFolder(path), file = ProbeFile(path);
    UINT after = ::SetErrorMode(original);
    EXPECT_FALSE(drive);
    EXPECT_FALSE(folder);
    EXPECT_FALSE(file);
    EXPECT_EQ(after, callerMode);
}

TEST_F(Win32FileSystemTest, FilesAndFoldersAreToldApart)
{
    Write(In(L"a.txt"), "x");
    EXPECT_TRUE(ProbeFile(In(L"a.txt")));
    EXPECT_FALSE(ProbeFolder(In(L"a.txt")));
    EXPECT_TRUE(ProbeFolder(folder_));
    EXPECT_FALSE(ProbeFile(folder_));
    EXPECT_FALSE(ProbeFile(In(L"missing.txt")));
    EXPECT_FALSE(ProbeFile(In(L"missing\\x.txt")));
    // An invalid name character, a shell namespace name and an empty string all answer false; none
    // of them throws.
    EXPECT_FALSE(ProbeFile(In(L"a<b")));
    EXPECT_FALSE(ProbeFile(L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"));
    EXPECT_FALSE(ProbeFile(L""));
}

TEST_F(Win32FileSystemTest, FileHeldOpenWithoutSharingStillExists)
{
    const std::wstring path = In(L"held.txt");
    Write(path, "x");
    UniqueHandle held = HoldExclusively(path);
    ASSERT_TRUE(held);
    // A file held with no sharing still probes as present, while the exclusive-open check and a
    // save both report failure.
    EXPECT_TRUE(ProbeFile(path));
    EXPECT_FALSE(Fs().CanOpenExclusive(path));
    EXPECT_FALSE(SaveTextFile({L"x"}, path, TextEncoding::Utf16LE));
    held.reset();
    EXPECT_TRUE(Fs().CanOpenExclusive(path));
    // A missing file counts as openable exclusively.
    EXPECT_TRUE(Fs().CanOpenExclusive(In(L"missing.txt")));
}

// ---- path case ----

TEST_F(Win32FileSystemTest, ExactCasePathSpellsComponentsAsStored)
{
    ASSERT_TRUE(::CreateDirectoryW(In(L"MiXeD Case").c_str(), nullptr));
    Write(In(L"MiXeD Case\\FiLe.TxT"), "x");
    std::wstring lower = In(L"mixed case\\file.txt");
    // Lowercases the whole path, the temporary folder above folder_ included, so every component
    // must be restored from disk.
    for (wchar_t& c : lower) c = static_cast<wchar_t>(::towlower(c));
    std::wstring exact = ExactCasePath(lower);
    EXPECT_TRUE(EndsWith(exact, L"\\MiXeD Case\\FiLe.TxT")) << exact;
    EXPECT_EQ(exact.substr(0, 2), lower.substr(0, 2));  // the drive stays as written
    // Applying it twice gives the same path.
    EXPECT_EQ(ExactCasePath(exact), exact);
    // Missing components stay as written; "." and ".." go.
    std::wstring missing = ExactCasePath(In(L"mixed case\\.\\sub\\..\\NotThere.txt"));
    EXPECT_TRUE(EndsWith(missing, L"\\MiXeD Case\\NotThere.txt")) << missing;
    // A trailing backslash names no entry of its own (FindFirstFileW finds nothing) and stays.
    std::wstring folder = ExactCasePath(In(L"mixed case\\"));
    EXPECT_TRUE(EndsWith(folder, L"\\MiXeD Case\\")) << folder;
}

// ---- redirection ----

// The machine a DLL is built for: 0x14C for 32-bit x86, 0x8664 for x64.
unsigned MachineOf(const std::wstring& path)
{
    // Read through the file service, so the result depends on whether redirection is on at the
    // moment of the call.
    std::vector<uint8_t> b = Fs().ReadAll(path);
    if (b.size() < 0x40) return 0;
    // The 32-bit little-endian offset of the PE signature. The top byte is widened before the
    // shift so a high bit cannot overflow int.
    uint32_t pe = b[0x3C] | b[0x3D] << 8 | b[0x3E] << 16 | static_cast<uint32_t>(b[0x3F]) << 24;
    if (b.size() < pe + 6) return 0;
    // The machine field is the two bytes right after the 4-byte "PE\0\0" signature. A file too
    // short for it gives 0.
    return b[pe + 4] | b[pe + 5] << 8;
}

TEST_F(Win32FileSystemTest, BracketShowsTheNativeSystemFolder)
{
    // Must run before any toggle is used.
    InitRedirection();
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring system32 = std::wstring(windows) + L"\\system32";
    const std::wstring kernel = system32 + L"\\kernel32.dll";
    if (!IsWow64()) {
        // A native process: the toggles do nothing and system32 stays what it is.
        unsigned outside = MachineOf(kernel), inside;
        {
            // Redirection is off only inside these braces and comes back when off goes out of
            // scope.
            RedirectionOff off;
            inside = MachineOf(kernel);
        }
        EXPECT_EQ(inside, outside);
        GTEST_SKIP() << "not a 32-bit process on 64-bit Windows; the toggles did nothing";
    }

    // In a 32-bit process on 64-bit Windows, system32 is redirected to syswow64, so the 32-bit
    // kernel32 is the one read.
    EXPECT_EQ(MachineOf(kernel), 0x14Cu);
    std::set<std::wstring> native;
    unsigned nativeMachine;
    {
        RedirectionOff off;
        nativeMachine = MachineOf(kernel);
        for (const std::wstring& n : Names(system32 + L"\\*.exe")) native.insert(n);
    }
    EXPECT_EQ(nativeMachine, 0x8664u);
    EXPECT_EQ(MachineOf(kernel), 0x14Cu);  // back to the 32-bit folder after the bracket

    // A program that only the 64-bit folder has is seen inside the bracket only.
    std::wstring only64;
    // A program present in the native system32 but absent from syswow64 can only be seen with
    // redirection off.
    for (const std::wstring& n : native) {
        if (::GetFileAttributesW((std::wstring(windows) + L"\\syswow64\\" + n).c_str()) ==
            INVALID_FILE_ATTRIBUTES) {
            only64 = n;
            break;
        }
    }
    if (only64.empty()) GTEST_SKIP() << "every program of system32 is in syswow64 too";
    const std::wstring path = system32 + L"\\" + only64;
    EXPECT_FALSE(ProbeFile(path)) << only64;
    // The call pair instead of the scope guard. The result is recorded and redirection is reverted
    // before anything is checked.
    DisableRedirection();
    bool seen = ProbeFile(path);
    RevertRedirection();
    EXPECT_TRUE(seen) << only64;
    EXPECT_FALSE(ProbeFile(path)) << only64;
}

// ---- atomic replacement ----

TEST_F(Win32FileSystemTest, WriteReplacesWholeAndLeavesNoTemporaryFile)
{
    const std::wstring path = In(L"list.Nesk.log");
    Write(path, "old content");
    // A shorter text over a longer one shows that the old tail does not survive.
    Write(path, "new");
    EXPECT_EQ(Read(path), "new");
    // An empty write is a valid save and leaves a zero-length file.
    Write(path, "");
    EXPECT_EQ(Read(path), "");
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(Win32FileSystemTest, FailedWriteToALockedFileLeavesTheOldFileWhole)
{
    const std::wstring path = In(L"locked.Nesk.log");
    Write(path, "old content");
    {
        UniqueHandle held = HoldExclusively(path);
        ASSERT_TRUE(held);
        // With every open denied, the save throws. The old content and the folder stay as they
        // were, with no temporary file left.
        EXPECT_THROW(Write(path, "new"), FileError);
    }
    EXPECT_EQ(Read(path), "old content");
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(Win32FileSystemTest, FailedWriteToAReadOnlyFileLeavesTheOldFileWhole)
{
    const std::wstring path = In(L"readonly.lst");
    Write(path, "old");
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // Read-only also makes the save throw without touching the old file.
    EXPECT_THROW(Write(path, "new"), FileError);
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Read(path), "old");
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(Win32FileSystemTest, WriteIntoAMissingFolderRaises)
{
    // Caught by hand so the error's fields can be checked: path is the target path as given, and
    // error is non-zero.
    try {
        Write(In(L"nowhere\\x.lst"), "x");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.path, In(L"nowhere\\x.lst"));
        EXPECT_NE(e.error, 0u);
    }
    // Reading a missing file throws as well.
    EXPECT_THROW(Fs().ReadAll(In(L"missing.lst")), FileError);
}

TEST_F(Win32FileSystemTest, HiddenFileStaysHiddenAfterReplacement)
{
    const std::wstring path = In(L"hidden.ini");
    Write(path, "old");
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    Write(path, "new");
    EXPECT_EQ(Read(path), "new");
    // The replacement keeps the hidden attribute of the file it replaced.
    EXPECT_TRUE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(Win32FileSystemTest, TheTemporaryFileOfAKilledWindowGoesAtTheNextSave)
{
    const std::wstring path = In(L"Nesk.lst");
    Write(path, "old");
    // Process ids are multiples of four; no process ever has this one.
    const std::wstring stale = In(L"Nesk.lst.4294967292.tmp");
    const std::wstring own = In(L"Nesk.lst." + std::to_wstring(::GetCurrentProcessId()) + L".tmp");
    const std::wstring foreign = In(L"Nesk.lst.backup.tmp");
    for (const std::wstring& leftover : {stale, own, foreign}) Write(leftover, "leftover");
    Write(path, "new");
    EXPECT_EQ(Read(path), "new");
    // Only the two leftovers with a process id are cleared by the save. The one with a word in
    // that place stays.
    EXPECT_EQ(Leftovers(), std::vector<std::wstring>{L"Nesk.lst.backup.tmp"});
}

TEST_F(Win32FileSystemTest, AFileHeldForWritingButNotForReplacingIsStillSaved)
{
    const std::wstring path = In(L"Held.Nesk.log");
    Write(path, "old content that is longer");
    // An editor or sync client: writing shared, deleting (and so replacing) not.
    UniqueHandle held(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    // The save must still succeed under that handle, with the new content read back once the
    // handle closes.
    Write(path, "new");
    held.reset();
    EXPECT_EQ(Read(path), "new");
    EXPECT_TRUE(Leftovers().empty());
}

// Wine's CreateSymbolicLinkW answers success and makes nothing, so links are made and checked
// from the Unix side of the same disk: Wine shows a Unix symbolic link as the file it leads to.
// The Unix name of a Windows path, as a shell argument.
std::wstring UnixName(const std::wstring& windowsPath)
{
    // A path with no Unix name becomes an empty argument.
    return unixside::WideFromUtf8(unixside::UnixPath(windowsPath).value_or(std::string()));
}

// Each Unix-side command gets 20 seconds.
constexpr DWORD kShellTimeoutMs = 20000;

// Under Wine the link comes from the Unix side; on Windows from CreateSymbolicLinkW, which needs
// the privilege or developer mode. `status` is a spare file name for the Unix side's report.
bool MakeFileLink(const std::wstring& link, const std::wstring& target, const std::wstring& status)
{
    if (unixside::Reachable())
        return unixside::RunShell(L"ln -s \"$1\" \"$2\"", {UnixName(target), UnixName(link)}, status,
                                  kShellTimeoutMs) == 0;
    return ::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
           ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Wine cannot see a link whose target is gone, so the tree removal would leave it behind.
void RemoveFileLink(const std::wstring& link, const std::wstring& status)
{
    if (unixside::Reachable())
        unixside::RunShell(L"rm -f \"$1\"", {UnixName(link)}, status, kShellTimeoutMs);
    else
        ::DeleteFileW(link.c_str());
}

bool IsLinkTo(const std::wstring& link, const std::wstring& target, const std::wstring& status)
{
    if (unixside::Reachable())
        return unixside::RunShell(L"test -L \"$1\" && test \"$(readlink \"$1\")\" = \"$2\"",
                                  {UnixName(link), UnixName(target)}, status, kShellTimeoutMs) == 0;
    DWORD attributes = ::GetFileAttributesW(link.c_str());
    // On Windows only the reparse-point flag is checked, not where the link leads.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST_F(Win32FileSystemTest, ASymbolicLinkStaysALinkAndItsTargetTakesTheSave)
{
    ASSERT_TRUE(::CreateDirectoryW(In(L"real").c_str(), nullptr));
    const std::wstring target = In(L"real\\Work.Nesk.log");
    const std::wstring link = In(L"Work.Nesk.log");
    const std::wstring status = In(L"link.status");
    Write(target, "old");
    struct Unlink {
        // Declared after link and status, so it is destroyed before them. Its destructor removes
        // the link even when an ASSERT or a skip ends the test early.
        const std::wstring &link, &status;
        ~Unlink() { RemoveFileLink(link, status); }
    } unlink{link, status};
    if (!MakeFileLink(link, target, status)) {
        // If the Unix side is reachable, failing to make the link is a test failure; otherwise the
        // test is skipped.
        ASSERT_FALSE(unixside::Reachable()) << "the Unix side did not make the link";
        GTEST_SKIP() << "symbolic links cannot be made here";
    }
    ASSERT_EQ(Read(link), "old");
    ASSERT_TRUE(IsLinkTo(link, target, status));

    Write(link, "new");
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Read(link), "new");
    // The save went through to the target, and the link itself stayed a link rather than being
    // replaced by a file.
    EXPECT_TRUE(IsLinkTo(link, target, status)) << "the link was replaced by a file";
    EXPECT_TRUE(Leftovers().empty());
    // Neither the link's folder nor the target's folder keeps a temporary file.
    EXPECT_TRUE(Names(In(L"real\\*.tmp")).empty());
}

TEST_F(Win32FileSystemTest, PathsOfAnyLengthAreWrittenReadProbedAndRemoved)
{
    std::wstring deep = folder_;
    std::vector<std::wstring> levels;
    while (deep.size() < 400) {
        // Each level adds 62 characters: a backslash, 60 copies of a letter that changes per
        // level, and one ideograph. Levels are added until the path reaches 400 characters, well
        // past MAX_PATH.
        deep += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + levels.size())) + L"\u65E5";
        ASSERT_TRUE(Fs().CreateFolder(deep)) << deep.size();
        levels.push_back(deep);
    }
    const std::wstring path = deep + L"\\Deep.Nesk.log";
    Write(path, "old");
    Write(path, "new");
    EXPECT_EQ(Read(path), "new");
    EXPECT_TRUE(ProbeFile(path));
    EXPECT_TRUE(ProbeFolder(deep));
    EXPECT_FALSE(ProbeFile(deep + L"\\missing"));
    EXPECT_TRUE(Fs().CanOpenExclusive(path));
    // The test's own FindFirstFileW call gets the extended form so its pattern is not limited to
    // MAX_PATH.
    EXPECT_EQ(Names(ExtendedPath(deep + L"\\*.tmp")), std::vector<std::wstring>{});
    std::wstring exact = ExactCasePath(path);
    // Equal length means no component was lost or added while the case was looked up.
    EXPECT_EQ(exact.size(), path.size());
    EXPECT_TRUE(EndsWith(exact, L"\\Deep.Nesk.log")) << exact.size();
    EXPECT_TRUE(Fs().DeleteFile(path));
    EXPECT_FALSE(ProbeFile(path));
    // Innermost folder first, because RemoveDirectoryW removes only empty folders. The extended
    // form is used again for the long paths.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) ::RemoveDirectoryW(ExtendedPath(*it).c_str());
}

TEST(ExtendedPath, OnlyLongPathsTakeTheExtendedForm)
{
    const std::wstring longName(300, L'x');
    struct Case {
        std::wstring path, expected;
    } cases[] = {
        {L"C:\\short\\a.txt", L"C:\\short\\a.txt"},
        {L"C:\\" + longName, L"\\\\?\\C:\\" + longName},
        {L"C:\\x\\..\\" + longName + L"\\.\\y", L"\\\\?\\C:\\" + longName + L"\\y"},
        {L"\\\\server\\share\\" + longName, L"\\\\?\\UNC\\server\\share\\" + longName},
        {L"\\\\?\\C:\\" + longName, L"\\\\?\\C:\\" + longName},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtendedPath(c.path), c.expected) << c.path.size();
}

// ---- the rest of the services ----

TEST_F(Win32FileSystemTest, ExecutablePathAndCurrentDirectory)
{
    std::wstring exe = Fs().ExecutablePath();
    ASSERT_GT(exe.size(), 4u);
    EXPECT_EQ(exe.substr(exe.size() - 4), L".exe");
    ::SetCurrentDirectoryW(folder_.c_str());
    // Moves the current directory to the executable's folder, which is what the check below
    // compares against.
    ResetCurrentDirectory();
    wchar_t current[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    EXPECT_EQ(std::wstring(current), exe.substr(0, exe.rfind(L'\\')));
}

TEST_F(Win32FileSystemTest, FullPathResolvesAgainstTheCurrentDirectory)
{
    ::SetCurrentDirectoryW(folder_.c_str());
    // Relative input resolves against the current directory and ".." is collapsed: a\..\b.txt in
    // folder_ becomes folder_\b.txt.
    EXPECT_EQ(Fs().FullPath(L"a\\..\\b.txt"), In(L"b.txt"));
    // Moves out of folder_ before TearDown deletes it.
    ResetCurrentDirectory();
}

TEST_F(Win32FileSystemTest, CreateAndDelete)
{
    EXPECT_TRUE(Fs().CreateFolder(In(L"sub")));
    // Creating a folder that already exists answers false.
    EXPECT_FALSE(Fs().CreateFolder(In(L"sub")));
    Write(In(L"sub\\x"), "x");
    EXPECT_TRUE(Fs().DeleteFile(In(L"sub\\x")));
    // Deleting a missing file answers false.
    EXPECT_FALSE(Fs().DeleteFile(In(L"sub\\x")));
}

TEST(Win32CodePage, ReportsWhatTheCodePageCannotHold)
{
    // No fixture here, so the platform services are saved and restored by hand.
    Services saved = Platform();
    InstallWin32Services();
    // Code page 932 is the Japanese one; the expected bytes below hold only under it.
    if (::GetACP() != 932) GTEST_SKIP() << "needs the Japanese code page";
    std::string bytes;
    EXPECT_TRUE(CodePage().Encode(L"C:\\\u3042\u65E5\u672C\uFF71", &bytes));
    EXPECT_EQ(bytes, "C:\\\x82\xA0\x93\xFA\x96\x7B\xB1");
    // Decoding the bytes gives back exactly the original text.
    EXPECT_EQ(CodePage().Decode(bytes), L"C:\\\u3042\u65E5\u672C\uFF71");
    // "é" has a best fit "e" in many code pages; it must count as lost instead.
    EXPECT_FALSE(CodePage().Encode(L"caf\u00E9", &bytes));
    // A character outside the Basic Multilingual Plane cannot be held either.
    EXPECT_FALSE(CodePage().Encode(L"\U0001F600", &bytes));
    // An empty string encodes successfully and decodes to empty.
    EXPECT_TRUE(CodePage().Encode(L"", &bytes));
    EXPECT_EQ(CodePage().Decode(""), L"");
    Platform() = saved;
}

TEST(Win32Collation, IgnoresCase)
{
    Services saved = Platform();
    InstallWin32Services();
    EXPECT_EQ(Collation().CompareIgnoreCase(L"C:\\Work.Nesk.log", L"c:\\WORK.nesk.LOG"), 0);
    // The result's sign orders the strings. In plain code-unit order "B" (0x42) comes before "a"
    // (0x61), so a negative result shows case is folded before ordering.
    EXPECT_LT(Collation().CompareIgnoreCase(L"a", L"B"), 0);
    EXPECT_GT(Collation().CompareIgnoreCase(L"b", L"A"), 0);
    Platform() = saved;
}

}  // namespace
}  // namespace nesk
