/*
 * Builds the main window's toolbar from the kButtons table, paints it in the dark theme through
 * custom draw and a subclass procedure, and breaks its buttons into rows that fit the window.
 * CreateMainToolbar stores the DPI in the control's user data, which Px reads, adds the buttons in
 * table order and widens them to match DrawButton's layout. It then attaches a ToolbarParts object
 * as a window property and subclasses the control. ToolbarProc paints the background, answers
 * accessibility requests through that object and deletes it when the control is destroyed. Toolbar
 * indexes match table positions, because the buttons go in in table order.
 */
#include "chrome/win32/Toolbar.h"

#include <oleacc.h>
#include <uxtheme.h>

#include <algorithm>
#include <string>

#include "chrome/CommandIds.h"
#include "chrome/Dpi.h"
#include "chrome/win32/Accessibility.h"
#include "chrome/win32/Pictures.h"
#include "chrome/win32/Texts.h"
#include "chrome/win32/Theme.h"
#include "platform/win32/Guarded.h"
#include "platform/win32/Handles.h"
#include "resource.h"

namespace nesk {
namespace {

// image indexes the toolbar's image list; endsRow forces a row break after the button.
struct ButtonSpec {
    int id;  // 0 for a separator
    int image;
    const wchar_t* caption;
    TextId hint;
    BYTE style;
    bool endsRow;
};

// Captions carry only an accelerator letter, the same in every language so the keys stay;
// the pictures say what a button does, the hints (from the string table) say it in words.
constexpr ButtonSpec kButtons[] = {
    {ID_TBOPEN, ToolbarPicture::Open, L"(&O)", IDS_TB_OPEN, BTNS_BUTTON, false},
    {0, 0, nullptr, 0, BTNS_SEP, false},
    {ID_TBCLIP, ToolbarPicture::PasteFiles, L"(&P)", IDS_TB_CLIP, BTNS_BUTTON, false},
    {0, 0, nullptr, 0, BTNS_SEP, false},
    {ID_TBALLSELECT, ToolbarPicture::SelectAll, L"(&S)", IDS_TB_ALLSELECT, BTNS_BUTTON, false},
    {ID_TBCLEAR, ToolbarPicture::RemoveSelected, L"(&C)", IDS_TB_CLEAR, BTNS_BUTTON, false},
    {ID_TBEXISTS, ToolbarPicture::RemoveMissing, L"(&E)", IDS_TB_EXISTS, BTNS_BUTTON, false},
    {ID_TBPURGE, ToolbarPicture::RemoveDuplicates, L"(&U)", IDS_TB_PURGE, BTNS_BUTTON, false},
    {ID_TBCUT, ToolbarPicture::Cut, L"(&X)", IDS_TB_CUT, BTNS_BUTTON, false},
    {ID_TBPASTE, ToolbarPicture::Paste, L"(&V)", IDS_TB_PASTE, BTNS_BUTTON, true},
    {ID_TBRMENU, ToolbarPicture::ContextMenu, L"(&T)", IDS_TB_RMENU, BTNS_BUTTON, false},
    {ID_TBFOLDER, ToolbarPicture::OpenFolder, L"(&D)", IDS_TB_FOLDER, BTNS_BUTTON, false},
    {0, 0, nullptr, 0, BTNS_SEP, false},
    {ID_TBFILE, ToolbarPicture::FileMenu, L"(&F)", IDS_TB_FILE, BTNS_DROPDOWN, false},
    {0, 0, nullptr, 0, BTNS_SEP, false},
    {ID_TBTOP, ToolbarPicture::StayOnTop, L"", IDS_TB_TOP, BTNS_CHECK, false},
    {0, 0, nullptr, 0, BTNS_SEP, false},
    {ID_TBCLOSE, ToolbarPicture::Quit, L"(&Q)", IDS_TB_CLOSE, BTNS_BUTTON, false},
};

// At 96 DPI; the toolbar keeps its DPI in its user data and scales them.
constexpr int kButtonHeight = 46;
constexpr int kPictureSize = 32;
constexpr int kInnerPadding = 6;
constexpr int kSeparatorWidth = 8;

// Each call reads the DPI back from GWLP_USERDATA, so the user data must be set before any size is
// scaled.
int Px(HWND toolbar, int pixelsAt96)
{
    return ScaleForDpi(pixelsAt96, SaneDpi(static_cast<int>(GetWindowLongPtrW(toolbar, GWLP_USERDATA))));
}

// Returns the letter after the first single ampersand: "(&O)" gives 'O'. A null or empty caption
// gives 0.
wchar_t AcceleratorOf(const wchar_t* caption)
{
    for (const wchar_t* p = caption; p && *p; ++p)
        if (p[0] == L'&' && p[1] && p[1] != L'&')
            return p[1];
    return 0;
}

// Separators share id 0, so 0 is never matched and gives nullptr.
const ButtonSpec* SpecOf(int id)
{
    for (const auto& spec : kButtons)
        if (spec.id != 0 && spec.id == id)
            return &spec;
    return nullptr;
}

// The buttons as a screen reader hears them: by their hints, not by their captions, which are
// only accelerator letters.
class ToolbarParts : public IAccessibleParts {
public:
    explicit ToolbarParts(HWND toolbar) : toolbar_(toolbar), accessibility_(*this) {}

    LRESULT Answer(WPARAM wParam, LPARAM lParam) { return accessibility_.Answer(toolbar_, wParam, lParam, OBJID_CLIENT); }

    // Only non-separators count, so parts are numbered 0 upward across the real buttons.
    int PartCount() override
    {
        int parts = 0;
        for (int index = 0, count = ButtonCount(); index < count; ++index)
            parts += Button(index).fsStyle & BTNS_SEP ? 0 : 1;
        return parts;
    }
    std::wstring PartName(int part) override
    {
        // ToolbarHint gives nullptr for an unknown id, which becomes an empty name.
        const wchar_t* hint = ToolbarHint(Button(ButtonIndex(part)).idCommand);
        return hint ? hint : L"";
    }
    long PartRole(int part) override
    {
        BYTE style = Button(ButtonIndex(part)).fsStyle;
        if (style & BTNS_CHECK)
            return ROLE_SYSTEM_CHECKBUTTON;
        // The check style is tested first, so a button with both bits reads as a check button.
        return style & BTNS_DROPDOWN ? ROLE_SYSTEM_BUTTONDROPDOWN : ROLE_SYSTEM_PUSHBUTTON;
    }
    long PartState(int part) override
    {
        BYTE state = Button(ButtonIndex(part)).fsState;
        long bits = STATE_SYSTEM_FOCUSABLE;
        // Every part is focusable; disabled and checked states are added on top, and a checked
        // button also reads as pressed.
        if (!(state & TBSTATE_ENABLED))
            bits |= STATE_SYSTEM_UNAVAILABLE;
        if (state & TBSTATE_CHECKED)
            bits |= STATE_SYSTEM_CHECKED | STATE_SYSTEM_PRESSED;
        // The hot item is a toolbar index, so it is compared with the part's button index, not the
        // part number.
        if (SendMessageW(toolbar_, TB_GETHOTITEM, 0, 0) == ButtonIndex(part))
            bits |= STATE_SYSTEM_HOTTRACKED;
        return bits;
    }
    RECT PartScreenRect(int part) override
    {
        RECT rect{};
        SendMessageW(toolbar_, TB_GETITEMRECT, ButtonIndex(part), reinterpret_cast<LPARAM>(&rect));
        MapWindowPoints(toolbar_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    std::wstring PartShortcut(int part) override
    {
        const ButtonSpec* spec = SpecOf(Button(ButtonIndex(part)).idCommand);
        // A caption of "(&O)" gives "Alt+O"; the empty caption of the stay-on-top button gives no
        // shortcut.
        wchar_t letter = spec ? AcceleratorOf(spec->caption) : 0;
        return letter ? std::wstring(L"Alt+") + letter : std::wstring();
    }
    bool DoPartAction(int part) override
    {
        // The parent gets the same WM_COMMAND as a click, with the toolbar as the sender.
        int id = Button(ButtonIndex(part)).idCommand;
        // Posted: a screen reader calls from another process and waits for the answer.
        return PostMessageW(GetParent(toolbar_), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                            reinterpret_cast<LPARAM>(toolbar_)) != FALSE;
    }

private:
    int ButtonCount() { return static_cast<int>(SendMessageW(toolbar_, TB_BUTTONCOUNT, 0, 0)); }
    TBBUTTON Button(int index)
    {
        TBBUTTON button{};
        SendMessageW(toolbar_, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
        return button;
    }
    // The toolbar's index of a part's button: separators are no parts.
    int ButtonIndex(int part)
    {
        for (int index = 0, count = ButtonCount(); index < count; ++index)
            if (!(Button(index).fsStyle & BTNS_SEP) && part-- == 0)
                return index;
        return -1;
    }

    HWND toolbar_;
    TAccessibility accessibility_;
};

// Property name under which the ToolbarParts of a toolbar is kept.
constexpr wchar_t kPartsProperty[] = L"Nesk.ToolbarParts";

// The control's own procedure, returned when subclassing; every message ends up there.
WNDPROC toolbarClassProc = nullptr;

// Subclassed the plain way: the common controls' helper is slow under Wine.
LRESULT CALLBACK ToolbarProc(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until CreateMainToolbar sets the property, and again after WM_NCDESTROY removes it.
    auto* parts = static_cast<ToolbarParts*>(GetPropW(toolbar, kPartsProperty));
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(toolbar, &client);
        FillSolid(reinterpret_cast<HDC>(wParam), client, theme::kToolbarBackground);
        return TRUE;
    }
    case WM_GETOBJECT:
        // A zero answer falls through to the control's own handling.
        if (LRESULT answer = parts ? Guarded<LRESULT>(0, [&] { return parts->Answer(wParam, lParam); }) : 0)
            return answer;
        break;
    case WM_NCDESTROY:
        // Frees the ToolbarParts allocated in CreateMainToolbar; the message still goes on to the
        // control.
        RemovePropW(toolbar, kPartsProperty);
        delete parts;
        break;
    }
    return CallWindowProcW(toolbarClassProc, toolbar, message, wParam, lParam);
}

RECT DropDownRect(HWND toolbar, int index, const RECT& button)
{
    RECT arrow{};
    // The control's drop-down rectangle is used only when it is non-empty and starts right of the
    // button's left edge; otherwise the last 14 pixels at 96 DPI, scaled, stand in for the arrow.
    if (SendMessageW(toolbar, TB_GETITEMDROPDOWNRECT, index, reinterpret_cast<LPARAM>(&arrow)) &&
        arrow.right > arrow.left && arrow.left > button.left)
        return arrow;
    return RECT{button.right - Px(toolbar, 14), button.top, button.right, button.bottom};
}

// The control measures its buttons with gaps of its own that do not grow with the DPI (Wine's
// not at all), so at 150 % and more our wider padding cut the captions: a button narrower
// than what DrawButton lays out is widened to it.
void WidenButtonsForTheirDrawing(HWND toolbar, HFONT font)
{
    ScreenDC screen;
    SelectedObject selected(screen.Get(), font);
    int index = 0;
    for (const auto& spec : kButtons) {
        // position counts separators too, so it stays equal to the control's button index.
        int position = index++;
        if (spec.style == BTNS_SEP)
            continue;
        // Mirrors DrawButton: padding on each side and the picture, plus 2 pixels and the text
        // width when there is a caption. At 96 DPI an icon-only button needs 12 + 32 = 44 pixels.
        int wanted = 2 * Px(toolbar, kInnerPadding) + Px(toolbar, kPictureSize);
        if (spec.caption && *spec.caption) {
            RECT text{0, 0, 0, 0};
            DrawTextW(screen.Get(), spec.caption, -1, &text, DT_SINGLELINE | DT_CALCRECT);
            wanted += Px(toolbar, 2) + text.right;
        }
        RECT item{};
        SendMessageW(toolbar, TB_GETITEMRECT, position, reinterpret_cast<LPARAM>(&item));
        if (spec.style == BTNS_DROPDOWN) {
            RECT arrow = DropDownRect(toolbar, position, item);
            wanted += arrow.right - arrow.left;
        }
        if (item.right - item.left >= wanted)
            continue;
        TBBUTTONINFOW info{};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_SIZE | TBIF_STYLE;
        // info.cx is a WORD, so a width above 65535 would wrap.
        info.fsStyle = spec.style;  // without BTNS_AUTOSIZE, which would measure it again
        info.cx = static_cast<WORD>(wanted);
        // TB_SETBUTTONINFOW addresses the button by command id, which SpecOf's table keeps unique
        // for real buttons.
        SendMessageW(toolbar, TB_SETBUTTONINFOW, spec.id, reinterpret_cast<LPARAM>(&info));
    }
    // Lays the control out again with the new widths.
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
}

}  // namespace

HWND CreateUnownedTooltip()
{
    // Owned by no window: Wine stacks a window that becomes top-most behind its owned
    // popups, and a tooltip owned by the main window would keep it from staying on top.
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

HWND CreateMainToolbar(HWND parent, HIMAGELIST images, HFONT font, HWND tooltip, int dpi)
{
    // CCS_NORESIZE and CCS_NOPARENTALIGN leave position and size to PlaceToolbar.
    HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_LIST |
                                       CCS_NODIVIDER | CCS_NORESIZE |
                                       CCS_NOPARENTALIGN,
                                   0, 0, 0, 0, parent, reinterpret_cast<HMENU>(IDC_TOOLBAR),
                                   GetModuleHandleW(nullptr), nullptr);
    if (!toolbar)
        return nullptr;
    // Must precede every Px call below, since Px reads the DPI from here.
    SetWindowLongPtrW(toolbar, GWLP_USERDATA, SaneDpi(dpi));
    // Must come before any button is added, so the control knows the TBBUTTON layout.
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Set before the buttons go in, so each becomes a tool that asks us for its hint.
    SendMessageW(toolbar, TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(tooltip), 0);
    SendMessageW(toolbar, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    SendMessageW(toolbar, TB_SETMAXTEXTROWS, 1, 0);
    // Horizontal padding is twice the inner padding; the vertical padding fills the button height
    // around the picture, 46 - 32 = 14 at 96 DPI.
    SendMessageW(toolbar, TB_SETPADDING, 0,
                 MAKELPARAM(2 * Px(toolbar, kInnerPadding), Px(toolbar, kButtonHeight) - Px(toolbar, kPictureSize)));

    for (const auto& spec : kButtons) {
        TBBUTTON button{};
        button.idCommand = spec.id;
        button.fsStyle = spec.style;
        if (spec.style == BTNS_SEP) {
            // A separator's width is carried in iBitmap.
            button.iBitmap = Px(toolbar, kSeparatorWidth);
        } else {
            button.iBitmap = spec.image;
            button.fsStyle |= BTNS_AUTOSIZE;
            // The caption literal is static, so the pointer stays valid.
            button.iString = reinterpret_cast<INT_PTR>(spec.caption);
        }
        button.fsState = TBSTATE_ENABLED | (spec.endsRow ? TBSTATE_WRAP : 0);
        SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    // Height is fixed; width 0 lets BTNS_AUTOSIZE size each button by its content.
    SendMessageW(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(0, Px(toolbar, kButtonHeight)));
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    // Needs the buttons laid out first, since it compares against their measured rectangles.
    WidenButtonsForTheirDrawing(toolbar, font);
    // The subclass goes in last, after the property it reads exists.
    SetPropW(toolbar, kPartsProperty, new ToolbarParts(toolbar));
    toolbarClassProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(toolbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ToolbarProc)));
    DarkenToolbar(toolbar);
    return toolbar;
}

namespace {

// The rows break where they are designed to, and further where the window is too narrow
// for a row, so no button is ever out of reach.
void WrapRows(HWND toolbar, int width)
{
    int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    int x = 0;
    int lastButton = -1;
    // x is the running width of the current row. With width 300 and 100-pixel buttons, the fourth
    // button makes 300 + 100 exceed 300, so the third gets TBSTATE_WRAP and x restarts at 0 before
    // adding 100.
    for (int index = 0; index < count; ++index) {
        TBBUTTON button{};
        SendMessageW(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
        const ButtonSpec* spec = SpecOf(button.idCommand);
        BYTE state = static_cast<BYTE>(SendMessageW(toolbar, TB_GETSTATE, button.idCommand, 0));
        if (button.fsStyle & BTNS_SEP) {
            x += Px(toolbar, kSeparatorWidth);
            continue;
        }
        RECT item{};
        SendMessageW(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
        int buttonWidth = item.right - item.left;
        // The first button never forces a break, so a button wider than the window still gets a
        // row of its own.
        if (lastButton >= 0 && x + buttonWidth > width) {
            TBBUTTON previous{};
            SendMessageW(toolbar, TB_GETBUTTON, lastButton, reinterpret_cast<LPARAM>(&previous));
            BYTE previousState = static_cast<BYTE>(SendMessageW(toolbar, TB_GETSTATE, previous.idCommand, 0));
            SendMessageW(toolbar, TB_SETSTATE, previous.idCommand, MAKELPARAM(previousState | TBSTATE_WRAP, 0));
            x = 0;
        }
        x += buttonWidth;
        bool endsRow = spec && spec->endsRow;
        // Clears wrap flags left by an earlier, narrower width, so rows join again when the window
        // grows.
        BYTE wanted = endsRow ? (state | TBSTATE_WRAP) : (state & ~TBSTATE_WRAP);
        if (wanted != state)
            SendMessageW(toolbar, TB_SETSTATE, button.idCommand, MAKELPARAM(wanted, 0));
        if (endsRow)
            x = 0;
        lastButton = index;
    }
}

}  // namespace

int PlaceToolbar(HWND toolbar, int top, int width)
{
    // Redraw is held off while wrap states change one by one.
    SendMessageW(toolbar, WM_SETREDRAW, FALSE, 0);
    WrapRows(toolbar, width);
    // A height of four button rows is given first so the control can place every row before they
    // are measured.
    MoveWindow(toolbar, 0, top, width, 4 * Px(toolbar, kButtonHeight), FALSE);
    SendMessageW(toolbar, WM_SETREDRAW, TRUE, 0);
    int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    int height = 0;
    // The height is the lowest button bottom plus 2 pixels; failed queries are skipped.
    for (int index = 0; index < count; ++index) {
        RECT item{};
        if (SendMessageW(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)))
            height = std::max<int>(height, item.bottom);
    }
    height += 2;
    MoveWindow(toolbar, 0, top, width, height, TRUE);
    InvalidateRect(toolbar, nullptr, TRUE);
    return height;
}

void DarkenToolbar(HWND toolbar)
{
    // Only a tooltip the control already has is restyled; an empty theme makes it use the colours
    // set below.
    HWND tips = reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0));
    if (tips) {
        SetWindowTheme(tips, L"", L"");
        SendMessageW(tips, TTM_SETTIPBKCOLOR, theme::kTooltipBackground, 0);
        SendMessageW(tips, TTM_SETTIPTEXTCOLOR, theme::kTooltipText, 0);
    }
}

namespace {

// The separators: a thin line in place of the system's light etched one.
void DrawSeparators(HWND toolbar, HDC dc)
{
    int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        TBBUTTON button{};
        SendMessageW(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
        if (!(button.fsStyle & BTNS_SEP))
            continue;
        RECT item{};
        SendMessageW(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
        // Clears whatever the control drew for the separator before the line goes in.
        FillSolid(dc, item, theme::kToolbarBackground);
        int x = (item.left + item.right) / 2;
        RECT line{x, item.top + Px(toolbar, 8), x + Px(toolbar, 1), item.bottom - Px(toolbar, 8)};
        // A separator shorter than its 8-pixel margins at each end gets no line.
        if (line.bottom > line.top)
            FillSolid(dc, line, theme::kToolbarSeparator);
    }
}

COLORREF ButtonBackground(UINT state)
{
    bool hot = (state & CDIS_HOT) != 0;
    // Checked wins over pressed: a checked button that is hot shows kToolbarCheckedHot.
    if (state & CDIS_CHECKED)
        return hot ? theme::kToolbarCheckedHot : theme::kToolbarChecked;
    if (state & CDIS_SELECTED)
        return theme::kToolbarPressed;
    return hot ? theme::kToolbarHot : theme::kToolbarBackground;
}

// The drop-down part of a button: its divider while hot and a small arrow. Answers where the
// rest of the button ends.
LONG DrawDropDownPart(HWND toolbar, int index, HDC dc, const RECT& rect, bool hot)
{
    RECT arrow = DropDownRect(toolbar, index, rect);
    RECT divider{arrow.left, rect.top + Px(toolbar, 6), arrow.left + Px(toolbar, 1), rect.bottom - Px(toolbar, 6)};
    if (hot)
        FillSolid(dc, divider, theme::kToolbarSeparator);
    // A small triangle of one-pixel stripes, as many as its height at this DPI.
    int cx = (arrow.left + arrow.right) / 2;
    int cy = (arrow.top + arrow.bottom) / 2;
    int rows = Px(toolbar, 4);
    for (int row = 0; row < rows; ++row) {
        // Each stripe is one pixel shorter at both ends than the one above. When rows is 4 the
        // stripes are 7, 5, 3 and 1 pixels wide, the first starting one pixel above cy.
        RECT stripe{cx - rows + 1 + row, cy - rows / 4 + row, cx + rows - row, cy - rows / 4 + row + 1};
        FillSolid(dc, stripe, theme::kToolbarText);
    }
    return arrow.left;
}

void DrawButton(HWND toolbar, const NMCUSTOMDRAW& cd)
{
    int id = static_cast<int>(cd.dwItemSpec);
    const ButtonSpec* spec = SpecOf(id);
    // The toolbar index is what DropDownRect needs, while custom draw gives the command id.
    int index = static_cast<int>(SendMessageW(toolbar, TB_COMMANDTOINDEX, id, 0));
    RECT rect = cd.rc;
    FillSolid(cd.hdc, rect, ButtonBackground(cd.uItemState));

    RECT content = rect;
    // The arrow area is cut from the content, so the picture and text stay left of it.
    if (spec && spec->style == BTNS_DROPDOWN)
        content.right = DrawDropDownPart(toolbar, index, cd.hdc, rect, (cd.uItemState & CDIS_HOT) != 0);

    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageW(toolbar, TB_GETIMAGELIST, 0, 0));
    int pictureSize = Px(toolbar, kPictureSize);
    int pictureLeft = content.left + Px(toolbar, kInnerPadding);
    // A button with an empty caption, like stay-on-top, has its picture centred.
    if (spec && (!spec->caption || !*spec->caption))
        pictureLeft = (content.left + content.right - pictureSize) / 2;
    if (images && spec)
        ImageList_Draw(images, spec->image, cd.hdc, pictureLeft, (rect.top + rect.bottom - pictureSize) / 2,
                       ILD_TRANSPARENT);
    if (spec && spec->caption && *spec->caption) {
        // The text starts 2 pixels after the picture, as WidenButtonsForTheirDrawing counts it.
        RECT text{pictureLeft + pictureSize + Px(toolbar, 2), rect.top, content.right, rect.bottom};
        SetBkMode(cd.hdc, TRANSPARENT);
        SetTextColor(cd.hdc, theme::kToolbarText);
        SelectedObject font(cd.hdc, reinterpret_cast<HFONT>(SendMessageW(toolbar, WM_GETFONT, 0, 0)));
        DrawTextW(cd.hdc, spec->caption, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
}

}  // namespace

LRESULT ToolbarCustomDraw(HWND toolbar, NMTBCUSTOMDRAW* draw)
{
    NMCUSTOMDRAW& cd = draw->nmcd;
    switch (cd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Asks for a call per button and one after the whole paint.
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_POSTPAINT:
        // Separators are drawn over after everything else has been painted.
        DrawSeparators(toolbar, cd.hdc);
        return CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT:
        DrawButton(toolbar, cd);
        // The button is fully drawn by DrawButton, so the control draws nothing of its own.
        return CDRF_SKIPDEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

const wchar_t* ToolbarHint(int commandId)
{
    const ButtonSpec* spec = SpecOf(commandId);
    // The pointer points into Text's cache and stays valid; separators and unknown ids give
    // nullptr.
    return spec ? Text(spec->hint).c_str() : nullptr;
}

int ToolbarAccelerator(UINT virtualKey)
{
    for (const auto& spec : kButtons) {
        wchar_t letter = AcceleratorOf(spec.caption);
        // Letter keys have virtual-key codes equal to their upper-case characters, so 'O' matches
        // the O key. Separators and an empty caption give no letter, and 0 means no button.
        if (letter && static_cast<UINT>(letter) == virtualKey)
            return spec.id;
    }
    return 0;
}

}  // namespace nesk
