// The shell's context menu for the list's paths: built from the real shell, shown with the
// owner's procedure replaced only while it is open, and dismissed or chosen from inside its
// own modal loop by a timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DropTestSupport.h"
#include "shell/win32/ContextMenuEx.h"

namespace nesk::testing {
namespace {

// What the owner's own procedure saw while a menu was open.
struct OwnerRecord {
    int initMenuPopups = 0;
    int enterMenuLoops = 0;
    int listDrawings = 0;
    int menuChars = 0;
};
OwnerRecord gOwnerSaw;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITMENUPOPUP)
        ++gOwnerSaw.initMenuPopups;
    if (message == WM_ENTERMENULOOP)
        ++gOwnerSaw.enterMenuLoops;
    if (message == WM_MENUCHAR)
        ++gOwnerSaw.menuChars;
    if (message == WM_DRAWITEM && reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlType == ODT_LISTBOX)
        ++gOwnerSaw.listDrawings;
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateOwner()
{
    static const wchar_t* className = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TContextMenuTestOwner";
        RegisterClassExW(&windowClass);
        return L"TContextMenuTestOwner";
    }();
    HWND window = CreateWindowExW(0, className, L"menu owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window);
    return window;
}

WNDPROC ProcedureOf(HWND window)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
}

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (process == GetCurrentProcessId() && std::wstring(className) == L"#32768" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The popup window of an open menu of this process, or null.
HWND OpenMenuWindow()
{
    HWND found = nullptr;
    EnumWindows(FindMenuWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Runs `whileOpen` from a timer of this thread, that is from inside the menu's modal loop.
// The timer repeats until the step reports that it is done; the menu then ends as the step
// left it.
std::function<bool()> gWhileOpen;
void CALLBACK RunWhileOpen(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (gWhileOpen && gWhileOpen())
        gWhileOpen = nullptr;
    if (!gWhileOpen)
        KillTimer(nullptr, timer);
}

class ContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gOwnerSaw = {};
        folder_ = FreshFolder(L"nesk-context-menu");
        MakeFile(folder_ + L"\\one.txt");
        MakeFile(folder_ + L"\\two.txt");
        owner_ = CreateOwner();
        ASSERT_TRUE(owner_);
    }
    void TearDown() override
    {
        gWhileOpen = nullptr;
        DestroyWindow(owner_);
    }

    std::vector<std::wstring> TwoFiles() const { return {folder_ + L"\\one.txt", folder_ + L"\\two.txt"}; }

    // The shell's menu of the two files, filled but not shown.
    std::optional<ShellMenu> TwoFilesMenu() const
    {
        ComPtr<IShellFolder> folder;
        TPItemIDListArray items;
        if (!GetFolderAndItems(TwoFiles(), folder, items))
            return std::nullopt;
        return QueryShellMenu(owner_, folder.Get(), items, CMF_NORMAL);
    }

    // DoMenuEx with `whileOpen` run from inside the menu loop; a watchdog step ends a menu
    // nobody closes.
    bool ShowMenu(TContextMenuEx& menu, std::function<bool()> whileOpen)
    {
        int ticks = 0;
        gWhileOpen = [whileOpen, ticks]() mutable {
            if (++ticks > 100) {
                EndMenu();
                ADD_FAILURE() << "the menu step never finished";
                return true;
            }
            return whileOpen();
        };
        UINT_PTR timer = SetTimer(nullptr, 0, 50, RunWhileOpen);
        bool result = menu.DoMenuEx(owner_, 20, 20);
        KillTimer(nullptr, timer);
        gWhileOpen = nullptr;
        return result;
    }

    // DoMenuEx answered by keys pressed on the open menu; `menuShown_` tells whether it opened.
    bool ShowMenuAndPress(TContextMenuEx& menu, const std::vector<WPARAM>& keys)
    {
        menuShown_ = false;
        return ShowMenu(menu, [&] {
            HWND popup = OpenMenuWindow();
            if (!popup)
                return false;
            menuShown_ = true;
            for (WPARAM key : keys)
                PostMessageW(popup, WM_KEYDOWN, key, 0);
            return true;
        });
    }

    std::wstring folder_;
    HWND owner_ = nullptr;
    bool menuShown_ = false;
};

// A menu object that offers IContextMenu alone, or also IContextMenu2, or also IContextMenu3,
// and records the messages handed to it. It lives on the test's stack.
class FakeMenuHandler : public IContextMenu3 {
public:
    explicit FakeMenuHandler(int depth) : depth_(depth) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IContextMenu || (iid == IID_IContextMenu2 && depth_ >= 2) ||
            (iid == IID_IContextMenu3 && depth_ >= 3)) {
            *out = static_cast<IContextMenu3*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU, UINT, UINT, UINT, UINT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR, UINT, UINT*, CHAR*, UINT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE HandleMenuMsg(UINT message, WPARAM, LPARAM) override
    {
        handled.push_back(message);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleMenuMsg2(UINT message, WPARAM, LPARAM, LRESULT* answer) override
    {
        handled.push_back(message);
        if (answer)
            *answer = message == WM_MENUCHAR ? kMenuCharAnswer : 0;
        return S_OK;
    }

    static constexpr LRESULT kMenuCharAnswer = MAKELRESULT(3, MNC_EXECUTE);
    std::vector<UINT> handled;
    ULONG references = 1;

private:
    int depth_;
};

TEST(ContextMenuFlags, EveryFlagAddsTheShellsBit)
{
    struct Case {
        TcmQueryFlag flag;
        UINT bits;
    } cases[] = {
        {TcmQueryFlag::qfCanRename, CMF_CANRENAME},         {TcmQueryFlag::qfDefaultOnly, CMF_DEFAULTONLY},
        {TcmQueryFlag::qfExplore, CMF_EXPLORE},             {TcmQueryFlag::qfExtendedVerbs, CMF_EXTENDEDVERBS},
        {TcmQueryFlag::qfIncludeStatic, 0x40 /* CMF_INCLUDESTATIC, missing from these headers */}, {TcmQueryFlag::qfNoDefault, CMF_NODEFAULT},
        {TcmQueryFlag::qfNormal, CMF_NORMAL},               {TcmQueryFlag::qfNoVerbs, CMF_NOVERBS},
        {TcmQueryFlag::qfVerbsOnly, CMF_VERBSONLY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryContextMenuBits({c.flag}), c.bits) << static_cast<int>(c.flag);
    EXPECT_EQ(QueryContextMenuBits({TcmQueryFlag::qfExplore, TcmQueryFlag::qfCanRename, TcmQueryFlag::qfNormal}),
              static_cast<uint32_t>(CMF_EXPLORE | CMF_CANRENAME));
    EXPECT_EQ(QueryContextMenuBits(TContextMenuEx().Flags), static_cast<uint32_t>(CMF_NORMAL));
}

TEST_F(ContextMenuTest, TheMenuOfTwoFilesHoldsTheShellsCommands)
{
    std::optional<ShellMenu> menu = TwoFilesMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->handler);
    std::cout << "commands of the menu for two files: " << menu->commandCount << '\n';
    EXPECT_GT(menu->commandCount, 0u);
    int count = GetMenuItemCount(menu->popup.get());
    ASSERT_GT(count, 0);
    std::vector<std::wstring> verbs;
    for (int position = 0; position < count; ++position) {
        UINT id = GetMenuItemID(menu->popup.get(), position);
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;  // a separator or a submenu
        EXPECT_GE(id, kFirstShellCommand);
        EXPECT_LT(id - kFirstShellCommand, menu->commandCount) << "the count covers every command";
        wchar_t verb[64] = {};
        if (SUCCEEDED(menu->handler->GetCommandString(id - kFirstShellCommand, GCS_VERBW, nullptr,
                                                      reinterpret_cast<char*>(verb), 64)))
            verbs.push_back(verb);
    }
    EXPECT_NE(std::find(verbs.begin(), verbs.end(), L"copy"), verbs.end());
    EXPECT_NE(std::find(verbs.begin(), verbs.end(), L"delete"), verbs.end());
}

TEST_F(ContextMenuTest, TheForwardingProcedureIsInPlaceOnlyWhileTheMenuIsOpen)
{
    TContextMenuEx menu;
    menu.Files = TwoFiles();
    ASSERT_EQ(ProcedureOf(owner_), RecordingProc);

    WNDPROC during = nullptr;
    bool openDuring = false;
    bool secondMenu = true;
    bool result = ShowMenu(menu, [&] {
        if (!OpenMenuWindow())
            return false;
        during = ProcedureOf(owner_);
        openDuring = ShellMenuOpen();
        // One menu at a time: a second one, even for another owner, is refused at once.
        TContextMenuEx other;
        other.Files = TwoFiles();
        secondMenu = other.DoMenuEx(owner_, 0, 0);
        EndMenu();
        return true;
    });

    EXPECT_FALSE(result) << "a dismissed menu runs nothing";
    EXPECT_NE(during, nullptr);
    EXPECT_NE(during, RecordingProc);
    EXPECT_TRUE(openDuring);
    EXPECT_FALSE(secondMenu);
    EXPECT_EQ(ProcedureOf(owner_), RecordingProc);
    EXPECT_FALSE(ShellMenuOpen());
    // Menu messages went to the shell's menu object, everything else on to the owner.
    EXPECT_EQ(gOwnerSaw.initMenuPopups, 0);
    EXPECT_GT(gOwnerSaw.enterMenuLoops, 0);
}

TEST_F(ContextMenuTest, EscapeClosesTheMenuWithNothingRun)
{
    MakeFolder(folder_ + L"\\sub");
    const std::vector<std::vector<std::wstring>> selections = {
        TwoFiles(),
        {folder_ + L"\\sub"},
        // A drive root first: its menu alone, the rest ignored.
        {L"C:\\", folder_ + L"\\one.txt", L"garbage"},
    };
    for (size_t i = 0; i < selections.size(); ++i) {
        TContextMenuEx menu;
        menu.Files = selections[i];
        EXPECT_FALSE(ShowMenuAndPress(menu, {VK_ESCAPE})) << "selection " << i;
        EXPECT_TRUE(menuShown_) << "selection " << i;
        EXPECT_EQ(ProcedureOf(owner_), RecordingProc) << "selection " << i;
        EXPECT_FALSE(ShellMenuOpen()) << "selection " << i;
    }
}

TEST_F(ContextMenuTest, TheChosenCommandRunsOnTheFiles)
{
    // The copy command's place in the menu, as the shell fills it for these files.
    std::optional<ShellMenu> probe = TwoFilesMenu();
    ASSERT_TRUE(probe);
    int downs = 0;
    bool found = false;
    for (int position = 0; position < GetMenuItemCount(probe->popup.get()) && !found; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID;
        GetMenuItemInfoW(probe->popup.get(), position, TRUE, &info);
        if (info.fType & MFT_SEPARATOR)
            continue;
        ++downs;
        wchar_t verb[64] = {};
        found = info.wID >= kFirstShellCommand &&
                SUCCEEDED(probe->handler->GetCommandString(info.wID - kFirstShellCommand, GCS_VERBW, nullptr,
                                                           reinterpret_cast<char*>(verb), 64)) &&
                std::wstring(verb) == L"copy";
    }
    ASSERT_TRUE(found);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    TContextMenuEx menu;
    menu.Files = TwoFiles();
    // Home first: the item under a mouse cursor left over the menu would be selected already.
    std::vector<WPARAM> keys{VK_HOME};
    keys.insert(keys.end(), downs - 1, VK_DOWN);
    keys.push_back(VK_RETURN);
    bool result = ShowMenuAndPress(menu, keys);
    EXPECT_TRUE(result);
    EXPECT_EQ(ProcedureOf(owner_), RecordingProc);

    // Read as a pasting program reads it: the data object the command put on the clipboard.
    std::vector<std::wstring> copied;
    ComPtr<IDataObject> pasted;
    HRESULT got = OleGetClipboard(pasted.Put());
    ASSERT_HRESULT_SUCCEEDED(got);
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    UniqueStgMedium medium;
    ASSERT_HRESULT_SUCCEEDED(pasted->GetData(&format, medium.Put()));
    auto drop = static_cast<HDROP>(medium.Get().hGlobal);
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
        copied.push_back(name);
    }
    EXPECT_EQ(copied, TwoFiles());
}

TEST_F(ContextMenuTest, NoMenuForNothingOrForPathsTheShellCannotUse)
{
    struct Case {
        std::vector<std::wstring> files;
        HWND owner;
    } cases[] = {
        {TwoFiles(), nullptr},
        {TwoFiles(), reinterpret_cast<HWND>(0x12345678)},
        // A window of another process, whose procedure cannot be replaced.
        {TwoFiles(), GetDesktopWindow()},
        {{}, owner_},
        {{L""}, owner_},
        {{L"relative.txt", L"\\\\\\"}, owner_},
        {{folder_ + L"\\missing.txt"}, owner_},
        {{folder_ + L"\\one.txt", L"C:\\elsewhere\\two.txt"}, owner_},
        {{L"C:\\" + std::wstring(600, L'y') + L"\\z.txt"}, owner_},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        bool opened = false;
        gWhileOpen = [&] {
            if (!OpenMenuWindow())
                return false;
            opened = true;
            EndMenu();
            return true;
        };
        UINT_PTR timer = SetTimer(nullptr, 0, 20, RunWhileOpen);
        TContextMenuEx menu;
        menu.Files = cases[i].files;
        EXPECT_FALSE(menu.DoMenuEx(cases[i].owner, 10, 10)) << "case " << i;
        KillTimer(nullptr, timer);
        gWhileOpen = nullptr;
        EXPECT_FALSE(opened) << "case " << i;
        EXPECT_EQ(ProcedureOf(owner_), RecordingProc) << "case " << i;
    }
    TContextMenuEx menu;
    EXPECT_FALSE(menu.DoMenu(nullptr, folder_ + L"\\one.txt", 0, 0));
    EXPECT_EQ(menu.Files, std::vector<std::wstring>{folder_ + L"\\one.txt"});
}

TEST_F(ContextMenuTest, MenuMessagesGoToTheInterfaceThatUnderstandsThem)
{
    for (int depth = 1; depth <= 3; ++depth) {
        gOwnerSaw = {};
        FakeMenuHandler fake(depth);
        ComPtr<IContextMenu> handler = ComPtr<IContextMenu>::Borrow(&fake);
        LRESULT menuChar = 0;
        {
            MenuMessageForwarding forwarding(owner_, handler);
            // An object with IContextMenu alone gets no menu at all.
            ASSERT_EQ(forwarding.Installed(), depth >= 2) << "depth " << depth;
            MEASUREITEMSTRUCT measure{};
            measure.CtlType = ODT_MENU;
            SendMessageW(owner_, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            DRAWITEMSTRUCT draw{};
            draw.CtlType = ODT_MENU;
            SendMessageW(owner_, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
            SendMessageW(owner_, WM_INITMENUPOPUP, 0, 0);
            menuChar = SendMessageW(owner_, WM_MENUCHAR, MAKEWPARAM('x', MF_POPUP), 0);
        }
        EXPECT_EQ(ProcedureOf(owner_), RecordingProc) << "depth " << depth;
        if (depth == 3) {
            EXPECT_EQ(fake.handled, (std::vector<UINT>{WM_MEASUREITEM, WM_DRAWITEM, WM_INITMENUPOPUP, WM_MENUCHAR}));
            EXPECT_EQ(menuChar, FakeMenuHandler::kMenuCharAnswer) << "the key picks the item the object named";
            EXPECT_EQ(gOwnerSaw.menuChars, 0);
        } else if (depth == 2) {
            // IContextMenu2 knows nothing of WM_MENUCHAR: the owner answers it.
            EXPECT_EQ(fake.handled, (std::vector<UINT>{WM_MEASUREITEM, WM_DRAWITEM, WM_INITMENUPOPUP}));
            EXPECT_EQ(gOwnerSaw.menuChars, 1);
        } else {
            EXPECT_TRUE(fake.handled.empty());
            EXPECT_EQ(gOwnerSaw.initMenuPopups, 1);
        }
        handler.Reset();
        EXPECT_EQ(fake.references, 1u) << "every reference the menu took is given back, depth " << depth;
    }
}

TEST_F(ContextMenuTest, TheProcedureGoesBackWhenTheMenuScopeIsLeftByAnError)
{
    std::optional<ShellMenu> menu = TwoFilesMenu();
    ASSERT_TRUE(menu);
    try {
        MenuMessageForwarding forwarding(owner_, menu->handler);
        ASSERT_TRUE(forwarding.Installed());
        EXPECT_NE(ProcedureOf(owner_), RecordingProc);
        {
            MenuMessageForwarding second(owner_, menu->handler);
            EXPECT_FALSE(second.Installed()) << "one menu at a time";
        }
        EXPECT_NE(ProcedureOf(owner_), RecordingProc) << "the refused second one changes nothing";
        // Messages that are not the menu's still reach the owner, its owner-drawn list's
        // drawing included.
        SendMessageW(owner_, WM_ENTERMENULOOP, TRUE, 0);
        EXPECT_EQ(gOwnerSaw.enterMenuLoops, 1);
        DRAWITEMSTRUCT row{};
        row.CtlType = ODT_LISTBOX;
        row.CtlID = 7;
        SendMessageW(owner_, WM_DRAWITEM, 7, reinterpret_cast<LPARAM>(&row));
        EXPECT_EQ(gOwnerSaw.listDrawings, 1);
        throw std::runtime_error("fails while the menu is open");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ProcedureOf(owner_), RecordingProc);
    EXPECT_FALSE(ShellMenuOpen());

    // The module's shutdown step lets go of a menu left open as well.
    {
        auto* forwarding = new MenuMessageForwarding(owner_, menu->handler);
        ASSERT_TRUE(forwarding->Installed());
        ReleaseShellMenuState();
        EXPECT_EQ(ProcedureOf(owner_), RecordingProc);
        EXPECT_FALSE(ShellMenuOpen());
        delete forwarding;  // finds nothing left to put back
        EXPECT_EQ(ProcedureOf(owner_), RecordingProc);
    }
}

}  // namespace
}  // namespace nesk::testing
