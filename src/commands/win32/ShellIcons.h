// The shell's icon for an item, and the rows' icon list that asks for them as rows show.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "chrome/win32/PictureSheet.h"
#include "commands/RowPictures.h"
#include "platform/win32/Handles.h"

namespace nesk {

// At 96 DPI; a row's icon is this size scaled for the window's DPI.
constexpr int kRowIconSize = 24;

// The shell's icon of the file, folder or drive for a picture of `size` pixels (its large icon,
// or its extra-large one for sizes above that); empty when the shell has none or the text is no
// path it could resolve.
UniqueHicon ShellIcon(const std::wstring& path, int size);
// What a row shows when the shell has no icon: icon 30 of Shell32.dll, at the large or
// extra-large size that suits `size`. Borrowed: it is read once per size and kept for the
// program's life. Null if even that fails.
HICON FallbackIcon(int size);

// One picture per row, settled when the row is first drawn after a command (rows the shell
// cannot resolve share one fallback picture). Pictures are kept by text (RowPictures states
// when the shell is asked again). Each row keeps the text its picture was made for, so a row
// never shows another item's icon even when the list changed without a rebuild.
class TIconRows {
public:
    using RowText = std::function<std::wstring(int)>;

    TIconRows(COLORREF background, int iconSize = kRowIconSize);
    TIconRows(const TIconRows&) = delete;
    TIconRows& operator=(const TIconRows&) = delete;

    // Forgets every picture: the shell is asked again for every row that shows.
    void Reset();
    // After a command: the rows settle again when they show, from the pictures already known.
    void Refresh();
    // Settles the rows [first, last) that have no picture for their text yet.
    void Ensure(const std::vector<std::wstring>& items, int first, int last);
    void Ensure(const RowText& textOf, int count, int first, int last);
    void Draw(HDC dc, const std::vector<std::wstring>& items, int row, int x, int y);
    void Draw(HDC dc, const RowText& textOf, int count, int row, int x, int y);

    HIMAGELIST Handle() const { return images_.get(); }
    int IconSize() const { return iconSize_; }
    int PictureCount() const { return ImageList_GetImageCount(images_.get()); }
    // The picture of a row, or -1 when it has none (not settled yet, or no icon at all).
    int PictureOfRow(int row) const;
    // Rows settled since the last command or reset, in that order.
    const std::vector<int>& AskedRows() const { return pictures_.SettledRows(); }
    // How often a text's picture was looked up anew in all (from the shell, unless nothing
    // stands at the path).
    size_t ShellAsks() const { return pictures_.ShellAsks(); }

    // Past this many pictures everything starts anew, so a long scroll cannot fill memory.
    static constexpr int kMaxPictures = 2048;

private:
    int AddPicture(HICON icon);
    int PictureFor(const std::wstring& text, uint32_t presence);
    int FallbackPicture();

    int iconSize_;
    UniqueImageList images_;
    PictureSheet sheet_;  // the same pictures, for drawing
    COLORREF background_;
    int fallbackPicture_ = RowPictures::kNone;
    RowPictures pictures_;
};

}  // namespace nesk
