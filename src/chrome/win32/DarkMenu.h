// Popup menus drawn in the theme's colours. The system draws menus light (only Windows 10 1903
// and later have an undocumented dark mode for them, and Wine has none), so every item is made
// owner-drawn. Each item keeps its text, state and bitmap, so GetMenuString, the menu's keyboard
// handling and accessibility tools see the same menu as before.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "chrome/Dpi.h"
#include "platform/win32/Handles.h"

namespace nesk {

class TDarkMenu {
public:
    TDarkMenu() = default;
    TDarkMenu(const TDarkMenu&) = delete;
    TDarkMenu& operator=(const TDarkMenu&) = delete;

    // Makes every item of `menu` and its submenus ours to draw, sized for `dpi`. Call again
    // whenever items were added or removed, before the menu shows.
    void Apply(HMENU menu, int dpi);

    // WM_MEASUREITEM and WM_DRAWITEM of the menu's owner window; false for items not ours.
    bool Measure(MEASUREITEMSTRUCT& measure);
    bool Draw(const DRAWITEMSTRUCT& draw);

private:
    // What an item's data points at: where the item stands, to read its text and state.
    struct Entry {
        HMENU menu;
        UINT position;
    };
    void ApplyTo(HMENU menu);
    const Entry* EntryOf(ULONG_PTR data) const;
    int Px(int pixelsAt96) const { return ScaleForDpi(pixelsAt96, dpi_); }

    std::vector<std::unique_ptr<Entry>> entries_;
    int dpi_ = kDefaultDpi;
    UniqueFont font_;
    UniqueBrush background_;
};

}  // namespace nesk
