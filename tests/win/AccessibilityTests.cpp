// What screen readers are told about our controls' parts, read through the accessibility
// interfaces as a screen reader reads them (Wine's oleacc on its own knows no parts at all).
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AccessibleReading.h"
#include "chrome/CommandIds.h"
#include "chrome/win32/Accessibility.h"
#include "chrome/win32/Toolbar.h"
#include "platform/win32/Com.h"

namespace nesk::testing {
namespace {

// The object comes through WM_GETOBJECT. EXPECT is used because a gtest ASSERT cannot sit in a
// function that returns a value. On failure the result is empty, and callers ASSERT on it.
ComPtr<IAccessible> ClientObjectOf(HWND window)
{
    ComPtr<IAccessible> object;
    EXPECT_EQ(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, object.PutVoid()), S_OK);
    return object;
}

struct Row {
    std::wstring name;
    RECT rect;
    bool selected;
};

// Serves the rows as zero-based parts and records each index passed to DoPartAction.
class FakeParts : public IAccessibleParts {
public:
    std::vector<Row> rows;
    int focused = -1;
    std::vector<int> actions;
    int PartCount() override { return static_cast<int>(rows.size()); }
    std::wstring PartName(int index) override { return rows.at(index).name; }
    long PartRole(int) override { return ROLE_SYSTEM_LISTITEM; }
    long PartState(int index) override { return rows.at(index).selected ? STATE_SYSTEM_SELECTED : 0; }
    RECT PartScreenRect(int index) override { return rows.at(index).rect; }
    bool DoPartAction(int index) override
    {
        actions.push_back(index);
        return true;
    }
    int FocusedPart() override { return focused; }
};

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        window_ = CreateWindowExW(0, L"STATIC", L"parts", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        // The window is subclassed, and the fixture is stored as a window property, so the static
        // Proc can reach the fixture's TAccessibility.
        previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
        SetPropW(window_, L"test", this);
    }
    void TearDown() override
    {
        DestroyWindow(window_);
        CoUninitialize();
    }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Until the property is set, self is null and messages go to DefWindowProcW.
        auto* self = static_cast<Accessibility*>(GetPropW(window, L"test"));
        // Only a nonzero answer is returned. Otherwise the message falls through to the window's
        // previous procedure, as it does when no accessibility object is set.
        if (message == WM_GETOBJECT && self && self->accessibility_)
            if (LRESULT answer = self->accessibility_->Answer(window, wParam, lParam, OBJID_CLIENT))
                return answer;
        return CallWindowProcW(self ? self->previous_ : DefWindowProcW, window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    WNDPROC previous_ = nullptr;
    FakeParts parts_;
    std::unique_ptr<TAccessibility> accessibility_;
};

TEST_F(Accessibility, PartsAreNamedFoundAndNavigatedAndGoneWithTheirOwner)
{
    // Child ids start at 1 and rows at 0, so child 2 is row 1.
    parts_.rows = {{L"C:\\a.txt", {10, 10, 90, 20}, false}, {L"C:\\日本語", {10, 20, 90, 30}, true}};
    parts_.focused = 1;
    accessibility_ = std::make_unique<TAccessibility>(parts_);
    ComPtr<IAccessible> object = ClientObjectOf(window_);
    ASSERT_TRUE(object);

    long count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(NameOf(object.Get(), 1), L"C:\\a.txt");
    EXPECT_EQ(NameOf(object.Get(), 2), L"C:\\日本語");
    EXPECT_EQ(NameOf(object.Get(), 3), L"(none)") << "no third part";
    EXPECT_EQ(RoleOf(object.Get(), 1), ROLE_SYSTEM_LISTITEM);
    EXPECT_EQ(StateOf(object.Get(), 2), STATE_SYSTEM_SELECTED);

    VARIANT focus;
    EXPECT_EQ(object->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    // Focused row 1 is reported as child 2.
    EXPECT_EQ(focus.lVal, 2);

    VARIANT hit;
    // The point (50, 25) lies inside the second row, {10, 20, 90, 30}.
    EXPECT_EQ(object->accHitTest(50, 25, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 2);

    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Child(1)), S_OK);
    // The row {10, 10, 90, 20} becomes left 10, top 10, width 90 − 10 = 80 and height 20 − 10 =
    // 10.
    EXPECT_EQ((std::vector<long>{left, top, width, height}), (std::vector<long>{10, 10, 80, 10}));

    VARIANT next;
    EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Child(1), &next), S_OK);
    EXPECT_EQ(next.lVal, 2);
    // S_FALSE means there is nothing after the last part.
    EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Child(2), &next), S_FALSE);
    EXPECT_EQ(object->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &next), S_OK);
    EXPECT_EQ(next.lVal, 1);

    EXPECT_EQ(object->accDoDefaultAction(Child(2)), S_OK);
    // Child 2's default action reaches the parts as index 1.
    EXPECT_EQ(parts_.actions, (std::vector<int>{1}));

    accessibility_.reset();  // the control goes while the screen reader keeps its object
    // Once the TAccessibility is gone, the object the test still holds answers RPC_E_DISCONNECTED
    // instead of reaching the freed parts.
    EXPECT_EQ(object->get_accChildCount(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(NameOf(object.Get(), 1), L"(none)");
}

TEST_F(Accessibility, ToolbarButtonsAreAnnouncedByTheirHints)
{
    InitCommonControls();
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 900, 200, nullptr, nullptr, nullptr, nullptr);
    HWND toolbar = CreateMainToolbar(parent, nullptr, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)),
                                     CreateUnownedTooltip(), 96);
    ASSERT_TRUE(toolbar);
    ComPtr<IAccessible> object = ClientObjectOf(toolbar);
    ASSERT_TRUE(object);

    struct Expected {
        long child;
        int id;
        long role;
        const wchar_t* shortcut;
    } expected[] = {
        {1, ID_TBOPEN, ROLE_SYSTEM_PUSHBUTTON, L"Alt+O"},
        {2, ID_TBCLIP, ROLE_SYSTEM_PUSHBUTTON, L"Alt+P"},
        {10, ID_TBFOLDER, ROLE_SYSTEM_PUSHBUTTON, L"Alt+D"},
        {11, ID_TBFILE, ROLE_SYSTEM_BUTTONDROPDOWN, L"Alt+F"},
        {12, ID_TBTOP, ROLE_SYSTEM_CHECKBUTTON, nullptr},
        {13, ID_TBCLOSE, ROLE_SYSTEM_PUSHBUTTON, L"Alt+Q"},
    };
    long count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), S_OK);
    // Children are numbered by button, and separators get none. The buttons between child 2 and
    // child 10 are not checked here.
    EXPECT_EQ(count, 13) << "every button, no separator";
    for (const auto& e : expected) {
        EXPECT_EQ(NameOf(object.Get(), e.child), ToolbarHint(e.id)) << e.child;
        EXPECT_EQ(RoleOf(object.Get(), e.child), e.role) << e.child;
        BSTR shortcut = nullptr;
        HRESULT result = object->get_accKeyboardShortcut(Child(e.child), &shortcut);
        // A failed call counts as no shortcut, which is what the topmost toggle expects.
        EXPECT_EQ(result == S_OK ? std::wstring(shortcut) : L"", e.shortcut ? e.shortcut : L"") << e.child;
        SysFreeString(shortcut);
    }

    // A screen reader's "press" clicks the button as the mouse would.
    EXPECT_EQ(object->accDoDefaultAction(Child(13)), S_OK);
    MSG message;
    bool clicked = false;
    // The click shows up as a WM_COMMAND with the close button's id in the parent's message queue,
    // and every pending command there is drained.
    while (PeekMessageW(&message, parent, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        clicked = clicked || LOWORD(message.wParam) == ID_TBCLOSE;
    EXPECT_TRUE(clicked);
    DestroyWindow(parent);
}

}  // namespace
}  // namespace nesk::testing
