// Square pictures of one size kept side by side in one bitmap, selected in a memory DC for the
// life of the sheet, for drawing many times. ImageList_Draw makes and frees DCs and bitmaps on
// every call under Wine, about half a millisecond a picture on every paint; a blit from here
// takes a microsecond or two.
#pragma once

#include <windows.h>

#include "platform/win32/Handles.h"

namespace nesk {

class PictureSheet {
public:
    explicit PictureSheet(int size);
    PictureSheet(const PictureSheet&) = delete;
    PictureSheet& operator=(const PictureSheet&) = delete;

    // Copies the picture at (0, 0) of `from` into place `index`; false when no bitmap could be
    // made for it, which leaves the sheet as it was.
    bool Put(int index, HDC from);
    // Copies place `index` to (x, y) of `to`; nothing for a place never put.
    void Draw(int index, HDC to, int x, int y) const;

private:
    static constexpr int kColumns = 16;

    bool Hold(int places);

    int size_;
    int places_ = 0;
    UniqueBitmap bitmap_;  // before the DC: the DC goes first and lets go of it
    MemoryDC dc_;
};

}  // namespace nesk
