// The compact item list against a plain vector of strings: random edits give the same texts,
// list files read straight into it give the items the ordinary reading gives, and it is saved
// to the same bytes.
#include <gtest/gtest.h>

#include <random>

#include "fakes/FakePlatform.h"
#include "list/ItemList.h"
#include "list/ListFile.h"
#include "list/TextFile.h"

namespace nesk {
namespace {

using Lines = std::vector<std::wstring>;
using Bytes = std::vector<uint8_t>;

// Code units at every width boundary of the encoding, surrogate halves, NUL, and (where
// wchar_t holds them) characters beyond 16 bits.
std::wstring RandomText(std::mt19937& random)
{
    static const std::vector<uint32_t> units = {0, 1, 'a', 'Z', '\\', 0x7F, 0x80, 0xFF, 0x7FF, 0x800, 0x3042, 0x8CC7,
                                                0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFD, 0xFFFF};
    std::wstring text;
    int length = static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k) {
        uint32_t unit = units[random() % units.size()];
        if (sizeof(wchar_t) > 2 && random() % 8 == 0)
            unit = 0x10000 + random() % 0x100000;
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

TEST(ItemList, RandomEditsGiveWhatAVectorGives)
{
    std::mt19937 random(12);
    for (int round = 0; round < 200; ++round) {
        Lines plain;
        for (int k = static_cast<int>(random() % 30); k > 0; --k)
            plain.push_back(RandomText(random));
        ItemList compact(plain);
        for (int edit = 0; edit < 20; ++edit) {
            if (random() % 2 == 0) {
                std::vector<int> rows;
                for (int row = static_cast<int>(plain.size()) - 1; row >= 0; --row)
                    if (random() % 3 == 0)
                        rows.push_back(row);
                if (random() % 4 == 0)
                    rows.insert(rows.begin(), static_cast<int>(plain.size()) + 3);  // out of range: ignored
                for (int row : rows)
                    if (row < static_cast<int>(plain.size()))
                        plain.erase(plain.begin() + row);
                compact.EraseRows(rows);
            } else {
                Lines block;
                for (int k = static_cast<int>(random() % 5); k > 0; --k)
                    block.push_back(RandomText(random));
                size_t position = random() % (plain.size() + 2);
                plain.insert(plain.begin() + std::min(position, plain.size()), block.begin(), block.end());
                compact.Insert(position, block);
            }
            ASSERT_EQ(compact.size(), plain.size());
            ASSERT_EQ(compact.Texts(), plain);
            ASSERT_TRUE(compact == plain);
            for (size_t row = 0; row < plain.size(); ++row)
                ASSERT_EQ(compact[row], plain[row]);
        }
        if (!plain.empty()) {
            Lines other = plain;
            other.back() += L"x";
            EXPECT_FALSE(compact == other);
            other.pop_back();
            EXPECT_FALSE(compact == other);
        }
    }
}

// Random UTF-16LE bytes made of the units that matter to reading: breaks of every kind,
// surrogate halves in and out of pairs, the header line, and sometimes an odd last byte.
Bytes RandomListBytes(std::mt19937& random, bool mark)
{
    Bytes bytes;
    if (mark)
        bytes = {0xFF, 0xFE};
    auto unit = [&](uint32_t u) {
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    };
    if (random() % 2 == 0)
        for (wchar_t ch : kHeaderLine)
            unit(static_cast<uint32_t>(ch));
    static const std::vector<uint32_t> units = {'\r', '\n', 'a', 0x3042, 0xD83D, 0xDE00, 0xDC00, 0x00, 0x7F, 0x800};
    for (int k = static_cast<int>(random() % 40); k > 0; --k)
        unit(units[random() % units.size()]);
    if (random() % 5 == 0)
        bytes.push_back('x');
    return bytes;
}

TEST(ItemList, ListBytesReadStraightGiveTheOrdinaryItems)
{
    fakes::ScopedFakePlatform fake;
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        Bytes bytes = RandomListBytes(random, round % 10 != 0);
        fake.fs.AddFile(L"C:\\List.Nesk.log", bytes);
        EXPECT_EQ(ListItemsFromBytes(bytes, true).Texts(), LoadNamedListItems(L"C:\\List.Nesk.log")) << round;
        EXPECT_EQ(ListItemsFromBytes(bytes, false).Texts(), LoadDefaultListItems(L"C:\\List.Nesk.log")) << round;
        EXPECT_EQ(IsListFileBytes(bytes), IsListFile(L"C:\\List.Nesk.log")) << round;
    }
}

TEST(ItemList, SavedToTheSameBytes)
{
    fakes::ScopedFakePlatform fake;
    std::mt19937 random(3);
    for (int round = 0; round < 100; ++round) {
        Lines items;
        for (int k = static_cast<int>(random() % 10); k > 0; --k)
            items.push_back(RandomText(random));
        ItemList compact(items);
        WriteDefaultList(L"C:\\a.lst", items);
        WriteDefaultListItems(L"C:\\b.lst", compact);
        EXPECT_EQ(fake.fs.ContentString(L"C:\\a.lst"), fake.fs.ContentString(L"C:\\b.lst"));
        WriteNamedList(L"C:\\a.Nesk.log", items);
        WriteNamedListItems(L"C:\\b.Nesk.log", compact);
        EXPECT_EQ(fake.fs.ContentString(L"C:\\a.Nesk.log"), fake.fs.ContentString(L"C:\\b.Nesk.log"));
    }
}

}  // namespace
}  // namespace nesk
