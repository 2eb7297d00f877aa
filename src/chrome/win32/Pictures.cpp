// The program's pictures as Windows objects: image lists, icons and DIB sections of the pixels
// that PictureDrawings draws.
#include "chrome/win32/Pictures.h"

#include "chrome/PictureDrawings.h"
#include "platform/win32/Handles.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <system_error>
#include <vector>

namespace nesk {
namespace {

[[noreturn]] void ThrowLastError(const char* what)
{
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// A bottom-up 32-bit DIB section holding top-down BGRA pixels.
UniqueBitmap MakeDib(int size, const std::vector<uint32_t>& pixels)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size;
    bi.bmiHeader.biHeight = size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        ThrowLastError("CreateDIBSection");
    auto* rows = static_cast<uint32_t*>(bits);
    for (int y = 0; y < size; ++y)
        std::copy_n(&pixels[y * size], size, &rows[(size - 1 - y) * size]);
    GdiFlush();
    return bitmap;
}

UniqueImageList MakeImageList(int size, int count, const std::function<std::vector<uint32_t>(int)>& draw)
{
    UniqueImageList list(ImageList_Create(size, size, ILC_COLOR32, count, 0));
    if (!list)
        ThrowLastError("ImageList_Create");
    for (int i = 0; i < count; ++i) {
        // Image lists keep straight alpha and premultiply when they draw.
        const UniqueBitmap bitmap = MakeDib(size, draw(i));
        if (ImageList_Add(list.get(), bitmap.get(), nullptr) != i)
            ThrowLastError("ImageList_Add");
    }
    return list;
}

// Sizes are held to what a screen can show; a wild size never asks for a huge bitmap.
int PictureSize(int size, int fallback)
{
    return size <= 0 ? fallback : std::min(size, 256);
}

}  // namespace

HIMAGELIST CreateToolbarImageList(int size)
{
    size = PictureSize(size, 32);
    return MakeImageList(size, ToolbarPicture::Count, [size](int i) { return ToolbarPixels(i, size); }).release();
}

HIMAGELIST CreateTrayImageList()
{
    return MakeImageList(16, TrayPicture::Count, [](int i) { return TrayPixels(i, 16, false); }).release();
}

HBITMAP CreateTrayMenuBitmap(int picture, int size)
{
    size = PictureSize(size, 32);
    return MakeDib(size, TrayPixels(picture, size, true)).release();
}

HICON CreateTrayIcon(int picture, int size)
{
    size = PictureSize(size, 16);
    const std::vector<uint32_t> pixels = TrayPixels(picture, size, false);
    const UniqueBitmap color = MakeDib(size, pixels);
    // The mask matters only where alpha is ignored; rows of 1-bit pixels padded to 16 bits.
    const int stride = (size + 15) / 16 * 2;
    std::vector<BYTE> maskBits(stride * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((pixels[y * size + x] >> 24) == 0)
                maskBits[y * stride + x / 8] |= 0x80 >> (x % 8);
    const UniqueBitmap mask(CreateBitmap(size, size, 1, 1, maskBits.data()));
    if (!mask)
        ThrowLastError("CreateBitmap");
    ICONINFO info{TRUE, 0, 0, mask.get(), color.get()};
    HICON icon = CreateIconIndirect(&info);
    if (!icon)
        ThrowLastError("CreateIconIndirect");
    return icon;
}

}  // namespace nesk
