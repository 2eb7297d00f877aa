// What a window does with its list file's new content: take it in with its own edits on top,
// keep its items when the file is no list, and save only what the file lacks.
#include <gtest/gtest.h>

#include <sstream>

#include "list/ListSync.h"

namespace nesk {
namespace {

using Lines = std::vector<std::wstring>;

Lines L(const wchar_t* words)
{
    Lines lines;
    std::wistringstream in(words);
    for (std::wstring word; in >> word;)
        lines.push_back(word);
    return lines;
}

// The program's own list file layout: UTF-16LE with mark, CR LF after every line.
std::vector<uint8_t> ListBytes(const Lines& lines, bool named)
{
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    Lines all = lines;
    if (named)
        all.insert(all.begin(), L"### Nesk ###");
    for (const auto& line : all)
        for (wchar_t ch : line + L"\r\n") {
            bytes.push_back(static_cast<uint8_t>(ch & 0xFF));
            bytes.push_back(static_cast<uint8_t>(ch >> 8));
        }
    return bytes;
}

TEST(ListSync, TheFileIsTakenInWithTheWindowsEditsOnTop)
{
    enum Form { List, NoHeader, NoBytes };
    struct Case {
        const char* name;
        const wchar_t* base;
        const wchar_t* mine;
        const wchar_t* file;
        Form form;
        bool named;
        bool taken;
        const wchar_t* items;  // what the window shows afterwards
        bool mustSave;
    } cases[] = {
        {"another window appended, nothing edited here", L"a b", L"a b", L"a b Y", List, false, true, L"a b Y", false},
        {"both appended: theirs first, and the file lacks mine", L"a b", L"a b X", L"a b Y", List, false, true,
         L"a b Y X", true},
        {"I removed one, they added one", L"a b c", L"a c", L"a b c Y", List, true, true, L"a c Y", true},
        {"they made the same removal as I did", L"a b c", L"a c", L"a c", List, true, true, L"a c", false},
        {"never read (locked at start): my additions join what is there", L"", L"X", L"a b", List, false, true,
         L"a b X", true},
        {"a named list replaced by text that is no list", L"a b", L"a b X", L"p q", NoHeader, true, false, L"a b X",
         false},
        {"a file of no bytes is being written in place", L"a b", L"a b", L"", NoBytes, false, false, L"a b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        if (c.form != NoBytes)
            bytes = ListBytes(L(c.file), c.named && c.form == List);
        TakenIn result = TakeInListFile(ItemList(L(c.base)), ItemList(L(c.mine)), bytes, c.named);
        EXPECT_EQ(result.taken, c.taken);
        EXPECT_EQ(result.mustSave, c.mustSave);
        if (result.taken) {
            EXPECT_EQ(result.items.Texts(), L(c.items));
            EXPECT_EQ(result.base.Texts(), L(c.file)) << "the new base is what the file holds";
        }
    }
}

}  // namespace
}  // namespace nesk
