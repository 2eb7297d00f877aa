// The names and arguments of the shortcuts that start lists with Windows.
#include <gtest/gtest.h>

#include "shell/StartupShortcutNames.h"

namespace nesk::testing {
namespace {

// The name is "Nesk - " followed by the list's file name without its folder and extensions, so
// Work.Nesk.log gives Work and Team.txt gives Team. Dots in the folder do not count. Copy 1 adds
// nothing, and copy n adds " (n)". With no list the name is plain Nesk. The arguments are the full
// list path in quotes, or empty.
TEST(StartupShortcutNames, EachListHasItsOwnName)
{
    struct Case {
        const wchar_t* listFile;
        int copy;
        const wchar_t* name;
        const wchar_t* arguments;
    } cases[] = {
        {L"", 1, L"Nesk.lnk", L""},
        {L"D:\\Lists\\Work.Nesk.log", 1, L"Nesk - Work.lnk", L"\"D:\\Lists\\Work.Nesk.log\""},
        {L"D:\\Lists\\Work.Nesk.log", 3, L"Nesk - Work (3).lnk", L"\"D:\\Lists\\Work.Nesk.log\""},
        {L"C:\\My Lists\\仕事 2.Nesk.log", 1, L"Nesk - 仕事 2.lnk", L"\"C:\\My Lists\\仕事 2.Nesk.log\""},
        {L"\\\\server\\share\\Team.txt", 1, L"Nesk - Team.lnk", L"\"\\\\server\\share\\Team.txt\""},
        {L"D:\\a.b\\plain", 1, L"Nesk - plain.lnk", L"\"D:\\a.b\\plain\""},
        {L"", 2, L"Nesk (2).lnk", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.listFile)));
        EXPECT_EQ(StartupShortcutFileName(c.listFile, c.copy), c.name);
        EXPECT_EQ(StartupShortcutArguments(c.listFile), c.arguments);
        // The arguments made for a list must match that same list.
        EXPECT_TRUE(StartupArgumentsNameList(c.arguments, c.listFile));
    }
}

TEST(StartupShortcutNames, LongListNamesAreCut)
{
    // 300 x's are cut to 100 in the name, and the copy number takes its default.
    std::wstring list = L"D:\\" + std::wstring(300, L'x') + L".Nesk.log";
    EXPECT_EQ(StartupShortcutFileName(list), L"Nesk - " + std::wstring(100, L'x') + L".lnk");
}

TEST(StartupShortcutNames, ArgumentsMatchTheListOnly)
{
    const std::wstring list = L"D:\\Lists\\Work.Nesk.log";
    // Letter case, missing quotes and spaces around the path do not stop a match.
    EXPECT_TRUE(StartupArgumentsNameList(L"\"d:\\lists\\WORK.nesk.LOG\"", list));
    EXPECT_TRUE(StartupArgumentsNameList(L"D:\\Lists\\Work.Nesk.log", list));
    EXPECT_TRUE(StartupArgumentsNameList(L" \"D:\\Lists\\Work.Nesk.log\" ", list));
    EXPECT_FALSE(StartupArgumentsNameList(L"\"D:\\Lists\\Work2.Nesk.log\"", list));
    // Empty arguments match only an empty list, and then either empty text or empty quotes will
    // do.
    EXPECT_FALSE(StartupArgumentsNameList(L"", list));
    EXPECT_FALSE(StartupArgumentsNameList(L"\"D:\\Lists\\Work.Nesk.log\"", L""));
    EXPECT_TRUE(StartupArgumentsNameList(L"", L""));
    EXPECT_TRUE(StartupArgumentsNameList(L"\"\"", L""));
}

}  // namespace
}  // namespace nesk::testing
