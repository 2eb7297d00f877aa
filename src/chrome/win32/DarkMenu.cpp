/*
 * Owner-draws menus in the theme's dark colours. Apply sets a background brush and a font for a
 * DPI, then marks every item, through all submenus, as owner-drawn, with item data pointing to an
 * Entry that records its menu and position. Measure and Draw take the measure and draw structures,
 * look up that Entry, and reread the item's current text, type, state, bitmap and submenu from the
 * menu. They then size or paint a row made of a check column, an optional picture, the text and a
 * submenu arrow. The Entries belong to this TDarkMenu and are replaced on each Apply.
 */
#include "chrome/win32/DarkMenu.h"

#include <algorithm>
#include <string>

#include "chrome/win32/Dpi.h"
#include "chrome/win32/Theme.h"

namespace nesk {
namespace {

// At 96 DPI: the column for check marks, the gap after a picture, the column for the
// submenu arrow, and the room above and below a line of text.
constexpr int kCheckColumn = 28;
constexpr int kPictureGap = 6;
constexpr int kArrowColumn = 22;
constexpr int kTextPadding = 6;
// Height of a separator row; its one-pixel line sits at the middle.
constexpr int kSeparatorHeight = 9;

struct ItemFacts {
    std::wstring text;
    UINT type = 0;
    UINT state = 0;
    HBITMAP bitmap = nullptr;
    HMENU submenu = nullptr;
};

// Text takes two calls: the first returns only its length in cch, and the second copies it into a
// buffer one longer for the terminator. If the first call fails, empty facts (type 0, no text)
// come back.
ItemFacts ReadItem(HMENU menu, UINT position)
{
    ItemFacts facts;
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_BITMAP | MIIM_SUBMENU | MIIM_STRING;
    if (!GetMenuItemInfoW(menu, position, TRUE, &item))
        return facts;
    facts.type = item.fType;
    facts.state = item.fState;
    facts.submenu = item.hSubMenu;
    // The predefined HBMMENU_ values are small numbers, not bitmaps.
    if (reinterpret_cast<UINT_PTR>(item.hbmpItem) > 16)
        facts.bitmap = item.hbmpItem;
    if (item.cch > 0) {
        facts.text.resize(item.cch + 1);
        item.fMask = MIIM_STRING;
        item.dwTypeData = facts.text.data();
        item.cch = static_cast<UINT>(facts.text.size());
        GetMenuItemInfoW(menu, position, TRUE, &item);
        // Trims to the text actually copied, dropping the terminator and any unused room.
        facts.text.resize(wcsnlen(facts.text.c_str(), facts.text.size()));
    }
    return facts;
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return SIZE{0, 0};
    // A negative height marks a top-down bitmap; only the size matters here.
    return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

// A 32-bit bitmap is taken as premultiplied alpha (what the program's pictures are);
// anything else is copied as it is.
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y)
{
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info))
        return;
    int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    MemoryDC memory(dc);
    SelectedObject selected(memory.Get(), bitmap);
    if (info.bmBitsPixel == 32) {
        // AC_SRC_ALPHA with constant alpha 255 blends by each pixel's own alpha, which expects
        // premultiplied colours.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, x, y, info.bmWidth, height, memory.Get(), 0, 0, info.bmWidth, height, blend);
    } else {
        BitBlt(dc, x, y, info.bmWidth, height, memory.Get(), 0, 0, SRCCOPY);
    }
}

void DrawCheck(HDC dc, const RECT& box, COLORREF colour, int stroke, bool radio)
{
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    // Example: stroke 2 gives radius 4, so a radio dot 9 pixels across (cx-4 to cx+5), or a check
    // reaching a = 6 either side of the centre.
    int r = std::max(stroke * 2, 3);
    if (radio) {
        UniqueBrush brush(CreateSolidBrush(colour));
        SelectedObject selectedBrush(dc, brush.get());
        SelectedObject noPen(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
        return;
    }
    UniquePen pen(CreatePen(PS_SOLID, stroke, colour));
    SelectedObject selectedPen(dc, pen.get());
    int a = r + stroke;
    MoveToEx(dc, cx - a, cy, nullptr);
    LineTo(dc, cx - a / 3, cy + a * 2 / 3);
    LineTo(dc, cx + a, cy - a * 2 / 3);
}

// A small right-pointing triangle of one-pixel columns.
void DrawArrow(HDC dc, const RECT& column, COLORREF colour, int size)
{
    // Column i runs from cy-(size-1-i) to cy+(size-i), so it is 2*(size-1-i)+1 pixels tall. With
    // size 4 the columns are 7, 5, 3 and 1 pixels, a triangle pointing right.
    int cx = (column.left + column.right) / 2 - size / 2;
    int cy = (column.top + column.bottom) / 2;
    for (int i = 0; i < size; ++i) {
        RECT stripe{cx + i, cy - (size - 1 - i), cx + i + 1, cy + (size - i)};
        FillSolid(dc, stripe, colour);
    }
}

}  // namespace

void TDarkMenu::Apply(HMENU menu, int dpi)
{
    dpi_ = SaneDpi(dpi);
    LOGFONTW font = MenuFontForDpi(dpi_);
    font_.reset(CreateFontIndirectW(&font));
    if (!background_)
        background_.reset(CreateSolidBrush(theme::kMenuBackground));
    // Entries from an earlier Apply are freed before the items are marked again.
    entries_.clear();
    MENUINFO info{};
    info.cbSize = sizeof info;
    // MIM_APPLYTOSUBMENUS gives every submenu the same background brush.
    info.fMask = MIM_BACKGROUND | MIM_APPLYTOSUBMENUS;
    info.hbrBack = background_.get();
    SetMenuInfo(menu, &info);
    ApplyTo(menu);
}

void TDarkMenu::ApplyTo(HMENU menu)
{
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item))
            continue;
        // Each Entry lives on the heap, so its address, stored as the item's data, stays fixed as
        // the vector grows.
        entries_.push_back(std::make_unique<Entry>(Entry{menu, static_cast<UINT>(position)}));
        item.fMask = MIIM_FTYPE | MIIM_DATA;
        // OR keeps the item's other type bits, such as separator and radio check, which Measure
        // and Draw read back.
        item.fType |= MFT_OWNERDRAW;
        item.dwItemData = reinterpret_cast<ULONG_PTR>(entries_.back().get());
        SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item);
        if (item.hSubMenu)
            ApplyTo(item.hSubMenu);
    }
}

// Only pointers this menu handed out are matched; other owner-drawn items give null, and Measure
// and Draw leave them alone.
const TDarkMenu::Entry* TDarkMenu::EntryOf(ULONG_PTR data) const
{
    for (const auto& entry : entries_)
        if (reinterpret_cast<ULONG_PTR>(entry.get()) == data)
            return entry.get();
    return nullptr;
}

bool TDarkMenu::Measure(MEASUREITEMSTRUCT& measure)
{
    if (measure.CtlType != ODT_MENU)
        return false;
    const Entry* entry = EntryOf(measure.itemData);
    if (!entry)
        return false;
    ItemFacts item = ReadItem(entry->menu, entry->position);
    if (item.type & MFT_SEPARATOR) {
        measure.itemWidth = Px(kCheckColumn);
        measure.itemHeight = Px(kSeparatorHeight);
        return true;
    }
    ScreenDC screen;
    SelectedObject font(screen.Get(), font_.get());
    RECT text{0, 0, 0, 0};
    // DT_CALCRECT only measures; text.right becomes the text's width.
    DrawTextW(screen.Get(), item.text.c_str(), static_cast<int>(item.text.size()), &text,
              DT_SINGLELINE | DT_CALCRECT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen.Get(), &metrics);
    SIZE picture = BitmapSize(item.bitmap);
    // Width is the check column, the text and the arrow column, plus the picture and its gap when
    // there is one.
    int width = Px(kCheckColumn) + text.right + Px(kArrowColumn);
    if (picture.cx > 0)
        width += picture.cx + Px(kPictureGap);
    // The row fits whichever is taller, padded text or picture. Example: text 16 high with 6 above
    // and below gives 28, and a picture 20 high with 2 above and below gives 24, so the row is 28.
    int height = std::max<int>(metrics.tmHeight + 2 * Px(kTextPadding), picture.cy + 2 * Px(2));
    measure.itemWidth = static_cast<UINT>(width);
    measure.itemHeight = static_cast<UINT>(height);
    return true;
}

bool TDarkMenu::Draw(const DRAWITEMSTRUCT& draw)
{
    if (draw.CtlType != ODT_MENU)
        return false;
    const Entry* entry = EntryOf(draw.itemData);
    if (!entry)
        return false;
    ItemFacts item = ReadItem(entry->menu, entry->position);
    HDC dc = draw.hDC;
    RECT row = draw.rcItem;
    // Either grey flag draws the text in the disabled colour.
    bool disabled = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    bool hot = (draw.itemState & ODS_SELECTED) != 0;
    COLORREF background = hot ? theme::kMenuHot : theme::kMenuBackground;
    COLORREF text = disabled ? theme::kMenuDisabledText : theme::kMenuText;
    FillSolid(dc, row, background);
    if (item.type & MFT_SEPARATOR) {
        int y = (row.top + row.bottom) / 2;
        // The line starts a little before the text column and stops short of the right edge.
        RECT line{row.left + Px(kCheckColumn) - Px(4), y, row.right - Px(4), y + Px(1)};
        FillSolid(dc, line, theme::kMenuSeparator);
        return true;
    }
    if (draw.itemState & ODS_CHECKED) {
        RECT check{row.left, row.top, row.left + Px(kCheckColumn), row.bottom};
        DrawCheck(dc, check, text, Px(2), (item.type & MFT_RADIOCHECK) != 0);
    }
    int x = row.left + Px(kCheckColumn);
    if (item.bitmap) {
        SIZE picture = BitmapSize(item.bitmap);
        // Centred vertically in the row.
        DrawBitmap(dc, item.bitmap, x, (row.top + row.bottom - picture.cy) / 2);
        x += picture.cx + Px(kPictureGap);
    }
    // The text stops before the arrow column, so a long label ends in an ellipsis instead of
    // running under the arrow.
    RECT textBox{x, row.top, row.right - Px(kArrowColumn), row.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    {
        SelectedObject font(dc, font_.get());
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS;
        // Hides the accelerator underline while the system says keyboard cues are off.
        if (draw.itemState & ODS_NOACCEL)
            format |= DT_HIDEPREFIX;
        DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &textBox, format);
    }
    if (item.submenu) {
        RECT arrow{row.right - Px(kArrowColumn), row.top, row.right, row.bottom};
        DrawArrow(dc, arrow, text, Px(4));
        // The system draws its own arrow after ours: Windows with its light theme, Wine as a
        // monochrome bitmap in the DC's colours. Both are kept out of the column, and the
        // colours left in the DC are ours in case some system draws elsewhere.
        SetBkColor(dc, background);
        ExcludeClipRect(dc, arrow.left, arrow.top, arrow.right, arrow.bottom);
    }
    return true;
}

}  // namespace nesk
