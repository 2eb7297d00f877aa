// Type to find: which row a typed text lands on, by the names of the items, not their paths.
#include <gtest/gtest.h>

#include "commands/TypeToFind.h"
#include "unit/commands/TestCollations.h"

namespace nesk::testing {
namespace {

// The row comments are the indices the cases refer to. Row 6 is empty, and row 2 is a bare root
// whose name is its whole text.
const ItemTexts kItems = {
    L"C:\\work\\Report.docx",     // 0
    L"C:\\work\\readme.txt",      // 1
    L"D:\\",                      // 2
    L"C:\\photos",                // 3
    L"C:\\work\\Budget 2026.xls", // 4
    L"C:\\old\\report-old.doc",   // 5
    L"",                          // 6
    L"C:\\work\\b.txt",           // 7
};

// NamePart is expected to give the text after the last backslash or slash. A root such as "D:\\"
// and a text without any separator come back whole.
TEST(TypeToFind, NamesAreTheLastPartOfThePath)
{
    struct Case {
        const wchar_t* item;
        const wchar_t* name;
    } cases[] = {
        {L"C:\\work\\Report.docx", L"Report.docx"},
        {L"C:\\photos", L"photos"},
        {L"D:\\", L"D:\\"},
        {L"\\\\server\\share\\x", L"x"},
        {L"C:/mixed/slashes.txt", L"slashes.txt"},
        {L"no separator", L"no separator"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamePart(c.item), c.name) << c.item;
}

// Keys typed one after the other (time in ms) with the caret starting on `start`: the row
// after each key.
TEST(TypeToFind, TypedTextsLandOnTheRowsWhoseNamesStartWithThem)
{
    // atMs is the time of the key in milliseconds; row is the row expected after it, or -1 for no
    // match.
    struct Key {
        wchar_t ch;
        uint32_t atMs;
        int row;
    };
    struct Case {
        const char* what;
        int start;
        std::vector<Key> keys;
    } cases[] = {
        {"letter case is ignored, the path's start is not matched", 0, {{L'c', 0, -1}, {L'R', 2000, 1}}},
        {"a growing text stays while it matches", -1, {{L'r', 0, 0}, {L'e', 100, 0}, {L'a', 200, 1}}},
        {"a new text after a pause starts after the caret", 0, {{L'r', 0, 1}, {L'r', 5000, 5}, {L'r', 9000, 0}}},
        {"one letter typed again steps through its matches", 0, {{L'r', 0, 1}, {L'r', 100, 5}, {L'r', 200, 0}}},
        {"a root is found by its drive", 0, {{L'd', 0, 2}, {L':', 100, 2}}},
        {"spaces inside a name match", 0, {{L'b', 0, 4}, {L'u', 50, 4}, {L'd', 60, 4}, {L'g', 70, 4},
                                             {L'e', 80, 4}, {L't', 90, 4}, {L' ', 95, 4}, {L'2', 99, 4}}},
        {"a text nothing matches leaves the caret", 3, {{L'z', 0, -1}}},
        {"the search goes round past the end", 7, {{L'p', 0, 3}}},
        {"a short name is no match for a longer text", 0, {{L'b', 0, 4}, {L'.', 100, 7}}},
    };
    UpperCaseCollation collation;
    for (const auto& c : cases) {
        // A fresh finder for each case, so no typed text or timing carries over from the previous
        // one.
        TTypeToFind find;
        int caret = c.start;
        for (const auto& key : c.keys) {
            // On -1 the caret stays where it was, so the next key searches from the same row.
            int row = find.Type(key.ch, key.atMs, kItems, caret, collation);
            EXPECT_EQ(row, key.row) << c.what << ", after '" << static_cast<char>(key.ch) << "'";
            if (row >= 0)
                caret = row;
        }
    }
}

// Next repeats the search with the text typed so far, starting after the given row and wrapping
// past the end. With "re" it steps from 0 to 1 ("readme.txt"), then to 5 ("report-old.doc"), then
// back to 0. It gives -1 when nothing has been typed or the list is empty.
TEST(TypeToFind, NextGoesOnWithTheTextTypedLast)
{
    UpperCaseCollation collation;
    TTypeToFind find;
    EXPECT_EQ(find.Next(kItems, 0, collation), -1);  // nothing typed yet
    int row = find.Type(L'r', 0, kItems, -1, collation);
    EXPECT_EQ(row, 0);
    row = find.Type(L'e', 10, kItems, row, collation);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(find.Next(kItems, row, collation), 1);
    EXPECT_EQ(find.Next(kItems, 1, collation), 5);
    EXPECT_EQ(find.Next(kItems, 5, collation), 0);
    EXPECT_EQ(find.Next({}, 0, collation), -1);
}

}  // namespace
}  // namespace nesk::testing
