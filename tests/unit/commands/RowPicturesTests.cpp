// Pictures kept by text give the rows the pictures that asking the shell for every row after
// every command gives, with far fewer questions; the widest text found from estimates is the
// widest text measured one by one.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "commands/RowPictures.h"

namespace nesk {
namespace {

// A shell whose picture of a path depends on what stands there now.
struct FakeShell {
    std::map<std::wstring, uint32_t> presence;  // 0 missing, 1 file, 2 folder
    size_t asks = 0;

    int Picture(const std::wstring& text)
    {
        if (text.rfind(L"C:\\", 0) != 0)
            return 0;  // the fallback
        return static_cast<int>(std::hash<std::wstring>{}(text) % 1000) * 4 + static_cast<int>(presence[text]) + 1;
    }
};

bool IsPath(const std::wstring& text) { return text.rfind(L"C:\\", 0) == 0; }

TEST(RowPictures, SameAnswersAsAskingForEveryRowAfterEveryCommand)
{
    std::mt19937 random(5);
    FakeShell shell;
    RowPictures pictures([&](const std::wstring& text, uint32_t presence) {
                             ++shell.asks;
                             EXPECT_EQ(presence, IsPath(text) ? shell.presence[text] : 0u);
                             return shell.Picture(text);
                         },
                         [&](const std::wstring& text) { return shell.presence[text]; }, IsPath);
    std::vector<std::wstring> pool = {L"C:\\a", L"C:\\b", L"C:\\c\\d.txt", L"C:\\", L"::{x}", L"", L"C:\\e", L"C:\\f"};
    std::vector<std::wstring> rows(40);
    for (auto& row : rows)
        row = pool[random() % pool.size()];
    size_t straightforward = 0;
    for (int command = 0; command < 300; ++command) {
        // A command changes a few rows; meanwhile things appear and go on disk.
        for (int k = static_cast<int>(random() % 4); k > 0; --k)
            rows[random() % rows.size()] = pool[random() % pool.size()];
        if (random() % 3 == 0)
            shell.presence[pool[random() % pool.size()]] = random() % 3;
        pictures.Refresh();
        int first = static_cast<int>(random() % 20), last = first + 20;
        for (int row = first; row < last; ++row) {
            ASSERT_EQ(pictures.Settle(row, rows[row]), shell.Picture(rows[row])) << "command " << command << " row " << row;
            ++straightforward;
        }
        // A row drawn again without a command keeps its picture; one whose text changed does not.
        int row = first + static_cast<int>(random() % 20);
        std::wstring other = pool[random() % pool.size()];
        EXPECT_EQ(pictures.Settle(row, other), shell.Picture(other));
        rows[row] = other;
    }
    EXPECT_EQ(shell.asks, pictures.ShellAsks());
    EXPECT_LT(pictures.ShellAsks() * 5, straightforward) << "pictures kept by text spare most questions";
}

TEST(RowPictures, AFirstRefreshAfterANewTextAsksOnlyOnceAndResetForgets)
{
    FakeShell shell;
    RowPictures pictures([&](const std::wstring& text, uint32_t) { return shell.Picture(text); },
                         [&](const std::wstring& text) { return shell.presence[text]; }, IsPath);
    pictures.Settle(0, L"C:\\a");
    pictures.Settle(1, L"C:\\a");
    EXPECT_EQ(pictures.ShellAsks(), 1u);
    EXPECT_EQ(pictures.SettledRows(), (std::vector<int>{0, 1}));
    pictures.Refresh();
    EXPECT_TRUE(pictures.SettledRows().empty());
    EXPECT_EQ(pictures.PictureOfRow(0), RowPictures::kNone);
    shell.presence[L"C:\\a"] = 1;  // the file appeared
    EXPECT_EQ(pictures.Settle(5, L"C:\\a"), shell.Picture(L"C:\\a"));
    EXPECT_EQ(pictures.ShellAsks(), 2u);
    pictures.Reset();
    EXPECT_EQ(pictures.KnownTexts(), 0u);
    pictures.Settle(0, L"C:\\a");
    EXPECT_EQ(pictures.ShellAsks(), 3u);
}

TEST(WidestText, SameAsMeasuringEveryText)
{
    std::mt19937 random(9);
    for (int round = 0; round < 300; ++round) {
        size_t count = random() % 200;
        std::vector<int> widths(count), estimates(count);
        std::vector<char> unsure(count, 0);
        for (size_t k = 0; k < count; ++k) {
            widths[k] = static_cast<int>(random() % 500);
            estimates[k] = widths[k];
            if (random() % 10 == 0) {
                unsure[k] = 1;  // a text the estimate cannot speak for
                estimates[k] = static_cast<int>(random() % 500);
            }
        }
        bool off = round % 3 == 0 && count > 0;
        if (off)  // the widest estimate is wrong: the measuring must notice
            estimates[std::max_element(estimates.begin(), estimates.end()) - estimates.begin()] += 7;
        size_t measured = 0;
        int widest = WidestText(estimates, unsure, [&](size_t k) {
            ++measured;
            return widths[k];
        });
        int expected = count ? *std::max_element(widths.begin(), widths.end()) : 0;
        ASSERT_EQ(widest, expected) << round;
        if (!off && count > 64)
            EXPECT_LT(measured, count) << "only the widest and the unsure texts are measured";
    }
}

}  // namespace
}  // namespace nesk
