#include "chrome/win32/PictureSheet.h"

#include <algorithm>

namespace nesk {

PictureSheet::PictureSheet(int size) : size_(std::max(size, 1)), dc_(nullptr) {}

bool PictureSheet::Hold(int places)
{
    if (places <= places_)
        return true;
    if (!dc_.Get())
        return false;
    // Whole rows of places, at least doubling, so that a long scroll grows the sheet rarely.
    int rows = std::max((places + kColumns - 1) / kColumns, 2 * ((places_ + kColumns - 1) / kColumns));
    // 24 bits, as the image lists of row pictures hold them: what an icon left in the unused
    // byte stays out of the rows.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kColumns * size_;
    info.bmiHeader.biHeight = -rows * size_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    UniqueBitmap grown(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!grown)
        return false;
    {
        MemoryDC copy(nullptr);
        SelectedObject into(copy.Get(), grown.get());
        if (bitmap_)
            BitBlt(copy.Get(), 0, 0, kColumns * size_, (places_ / kColumns) * size_, dc_.Get(), 0, 0, SRCCOPY);
    }
    SelectObject(dc_.Get(), grown.get());
    bitmap_ = std::move(grown);
    places_ = rows * kColumns;
    return true;
}

bool PictureSheet::Put(int index, HDC from)
{
    if (index < 0 || !Hold(index + 1))
        return false;
    return BitBlt(dc_.Get(), (index % kColumns) * size_, (index / kColumns) * size_, size_, size_, from, 0, 0,
                  SRCCOPY) != FALSE;
}

void PictureSheet::Draw(int index, HDC to, int x, int y) const
{
    if (index < 0 || index >= places_)
        return;
    BitBlt(to, x, y, size_, size_, dc_.Get(), (index % kColumns) * size_, (index / kColumns) * size_, SRCCOPY);
}

}  // namespace nesk
