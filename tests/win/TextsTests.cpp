// The string tables of the interface: every text in both languages, the Japanese ones exactly
// the program's texts from before they moved into the resources, and the window built in English.
#include "MainFormTestSupport.h"

#include <commctrl.h>

#include <map>
#include <set>

#include "chrome/CommandIds.h"
#include "chrome/win32/Texts.h"
#include "resource.h"

namespace nesk::testing {
namespace {

using Lines = std::vector<std::wstring>;

// The texts as the program held them in its code, before the string table.
const std::map<TextId, std::wstring> kJapanese = {
    {IDS_TB_OPEN, L"開く"},
    {IDS_TB_CLIP, L"クリップボードから貼り付け"},
    {IDS_TB_ALLSELECT, L"全て選択"},
    {IDS_TB_CLEAR, L"選択したファイル/フォルダを消去"},
    {IDS_TB_EXISTS, L"存在しないファイル/フォルダを消去"},
    {IDS_TB_PURGE, L"重複を消去"},
    {IDS_TB_CUT, L"切り取り(CTRL+X)"},
    {IDS_TB_PASTE, L"貼り付け(CTRL+V)"},
    {IDS_TB_RMENU, L"コンテキストメニュー(Ctrl+Menu)"},
    {IDS_TB_FOLDER, L"親フォルダを開く"},
    {IDS_TB_FILE, L"ファイル"},
    {IDS_TB_TOP, L"常に手前に表示"},
    {IDS_TB_CLOSE, L"終了"},
    {IDS_TITLE_TRAY, L"タスクトレイに最小化"},
    {IDS_TITLE_MINIMIZE, L"最小化"},
    {IDS_TITLE_MAXIMIZE, L"最大化"},
    {IDS_TITLE_RESTORE, L"元に戻す (縮小)"},
    {IDS_TITLE_CLOSE, L"閉じる"},
    {IDS_PP_OPEN, L"開く"},
    {IDS_PP_SAVE, L"保存"},
    {IDS_PP_DEFAULT, L"デフォルトを開く"},
    {IDS_PP_RECENT, L"履歴"},
    {IDS_PP_OPENEXE, L"別ウィンドウで開く"},
    {IDS_PP_OPENDEFAULT, L"デフォルトを開く"},
    {IDS_PP_NEW, L"新規作成"},
    {IDS_PP_RECENTEXE, L"履歴を開く"},
    {IDS_PP_MIN, L"起動時タスクトレイに最小化"},
    {IDS_PP_TRAYICON, L"トレイアイコン"},
    {IDS_FILTER_LISTS, L"Neskファイル"},
    {IDS_NOT_LIST_FILE, L"%1は\r\nNeskファイルではありません。"},
    {IDS_LAUNCH_FAILED, L"起動できません"},
    {IDS_ERROR_CAPTION, L"Nesk - エラー"},
    {IDS_LIST_UNREAD, L" (ファイルの読み込みを待っています)"},
    {IDS_PP_EDGESTRIP, L"ドラッグ中は画面の右端から表示"},
    {IDS_PP_STARTUP, L"Windows の起動時に開く"},
};

// Looks for characters in 0x3000–0x9FFF (CJK punctuation, kana and ideographs) or 0xFF00–0xFFEF
// (halfwidth and fullwidth forms). Any one such character makes a text count as Japanese.
bool HasJapaneseCharacters(const std::wstring& text)
{
    for (wchar_t ch : text)
        if ((ch >= 0x3000 && ch < 0xA000) || (ch >= 0xFF00 && ch < 0xFFF0))
            return true;
    return false;
}

TEST(Texts, EveryTextExistsInBothLanguagesAndTheJapaneseAreUnchanged)
{
    // This walk assumes the ids run contiguously from IDS_FIRST to IDS_LAST. The ASSERT stops the
    // test at the first id with no entry in kJapanese.
    for (TextId id = IDS_FIRST; id <= IDS_LAST; ++id) {
        SCOPED_TRACE(id);
        auto expected = kJapanese.find(id);
        ASSERT_NE(expected, kJapanese.end()) << "a text without its Japanese original in this test";
        std::optional<std::wstring> japanese = LoadText(id, Language::Japanese);
        std::optional<std::wstring> english = LoadText(id, Language::English);
        ASSERT_TRUE(japanese.has_value());
        ASSERT_TRUE(english.has_value());
        EXPECT_EQ(*japanese, expected->second);
        EXPECT_FALSE(english->empty());
        EXPECT_FALSE(HasJapaneseCharacters(*english)) << "English text: " << *english;
        // Compares presence only: "%1" must appear in both languages or in neither.
        EXPECT_EQ(english->find(L"%1") != std::wstring::npos, japanese->find(L"%1") != std::wstring::npos)
            << "the path goes into both or neither";
    }
    // kJapanese has unique keys, and each id in the range was found, so equal sizes mean the map
    // holds no key outside the range.
    EXPECT_EQ(kJapanese.size(), IDS_LAST - IDS_FIRST + 1u);
}

// Every string the tables hold, by language and id, read block by block as Windows stores them.
BOOL CALLBACK CollectLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR data)
{
    // data is the address of the map that the enumeration in the test passed in.
    auto* found = reinterpret_cast<std::map<WORD, std::set<TextId>>*>(data);
    HRSRC resource = FindResourceExW(module, type, name, language);
    // If the resource cannot be locked, units is null and the loop below does not run.
    const auto* units = static_cast<const WCHAR*>(LockResource(LoadResource(module, resource)));
    const WCHAR* end = units + SizeofResource(module, resource) / sizeof(WCHAR);
    // String blocks have integer names. Block n holds ids (n-1)*16 through (n-1)*16+15, each
    // stored as a length count followed by that many WCHARs with no terminator.
    auto block = static_cast<TextId>(reinterpret_cast<ULONG_PTR>(name));
    for (TextId index = 0; units && units < end; ++index) {
        WCHAR length = *units++;
        // A zero length marks an id the block does not hold. For example, block 2 at index 3 with
        // a non-zero length records id 19.
        if (length)
            (*found)[language].insert((block - 1) * 16 + index);
        // Steps over the string's characters to the next length count.
        units += length;
    }
    return TRUE;
}

BOOL CALLBACK CollectBlock(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR data)
{
    // A block can exist in several languages; each one is visited through CollectLanguage.
    EnumResourceLanguagesW(module, type, name, CollectLanguage, data);
    return TRUE;
}

TEST(Texts, TablesHoldTwoLanguagesAndNoTextOutsideTheIds)
{
    std::map<WORD, std::set<TextId>> found;
    EnumResourceNamesW(GetModuleHandleW(nullptr), RT_STRING, CollectBlock,
                       reinterpret_cast<LONG_PTR>(&found));
    std::set<TextId> all;
    for (TextId id = IDS_FIRST; id <= IDS_LAST; ++id)
        all.insert(id);
    // Exactly two languages, and each must hold exactly the id range, so a stray string in either
    // one fails.
    ASSERT_EQ(found.size(), 2u);
    // operator[] inserts an empty set for a missing language, so the comparison fails instead of
    // crashing.
    EXPECT_EQ(found[MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)], all);
    EXPECT_EQ(found[MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)], all);
}

TEST(Texts, TextFollowsTheChosenLanguage)
{
    Language before = TextLanguage();
    SetTextLanguage(Language::English);
    // Text reads the language most recently set.
    EXPECT_EQ(Text(IDS_TB_OPEN), L"Open");
    EXPECT_EQ(Text(IDS_ERROR_CAPTION), L"Nesk - Error");
    SetTextLanguage(Language::Japanese);
    EXPECT_EQ(Text(IDS_TB_OPEN), L"開く");
    EXPECT_EQ(Text(IDS_ERROR_CAPTION), L"Nesk - エラー");
    // An id the tables lack in every language is an empty text, not a failure.
    EXPECT_EQ(Text(IDS_LAST + 1), L"");
    // The checks above are EXPECTs, which do not stop the test, so the earlier language is always
    // restored here.
    SetTextLanguage(before);
}

class EnglishWindow : public MainFormTest {
protected:
    // The language is switched before the base SetUp builds the window, so every text in the
    // window comes out in English.
    void SetUp() override
    {
        before_ = TextLanguage();
        SetTextLanguage(Language::English);
        MainFormTest::SetUp();
    }
    void TearDown() override
    {
        // The window is torn down before the language goes back.
        MainFormTest::TearDown();
        SetTextLanguage(before_);
    }

private:
    Language before_ = Language::Japanese;
};

std::wstring MenuText(HMENU menu, int position)
{
    wchar_t text[1024] = {};
    // A separator has no string, so the zeroed buffer yields "". These are the empty entries in
    // the expected list.
    GetMenuStringW(menu, static_cast<UINT>(position), text, 1024, MF_BYPOSITION);
    return text;
}

TEST_F(EnglishWindow, FileMenuAndHintsAreEnglish)
{
    TMainForm& main = StartWithoutArgument();
    HMENU menu = main.FileMenu();
    Lines texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        texts.push_back(MenuText(menu, i));
    EXPECT_EQ(texts, (Lines{L"Open...", L"Save As...", L"Open the default list", L"Recent lists", L"",
                            L"Open in a new window...", L"Open the default list in a new window", L"New window",
                            L"Recent lists in new windows", L"", L"Start minimized to the tray", L"", L"Tray icon", L"",
                            L"Show from the right screen edge while dragging", L"Open when Windows starts"}));

    // Hints are not stored in the toolbar. They are fetched on demand through TTN_GETDISPINFOW, so
    // the test sends that notification to the main window as the tooltip control would, and reads
    // the answer back.
    HWND tips = reinterpret_cast<HWND>(SendMessageW(main.ToolBar(), TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    struct Case {
        int id;
        const wchar_t* hint;
    } cases[] = {{ID_TBOPEN, L"Open"}, {ID_TBCUT, L"Cut (Ctrl+X)"}, {ID_TBCLOSE, L"Exit"}};
    for (const auto& c : cases) {
        // Zeroed so that lpszText stays null unless the window's handler fills it in.
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = tips;
        info.hdr.idFrom = c.id;
        info.hdr.code = TTN_GETDISPINFOW;
        SendMessageW(main.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_STREQ(info.lpszText, c.hint);
    }
}

}  // namespace
}  // namespace nesk::testing
