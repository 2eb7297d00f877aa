/*
 * Draws the drag picture into one bitmap: up to three icons stacked diagonally, with a badge at
 * the top right that shows the item count. The background is filled with a key colour that the
 * shell treats as transparent. The bitmap is then handed to the shell's drag helper for the given
 * data object. Its size follows from the icon size and the DPI scale of the step and the badge.
 */
#include "ole/win32/DragPicture.h"

#include <shlobj.h>

#include <algorithm>
#include <string>

#include "chrome/Dpi.h"
#include "platform/win32/Com.h"
#include "platform/win32/Handles.h"

namespace nesk {
namespace {

constexpr int kShownIcons = 3;       // stacked; more add nothing a user reads
constexpr int kStackStep = 6;        // at 96 DPI
constexpr COLORREF kKey = RGB(255, 0, 255);  // the picture's transparent colour
constexpr COLORREF kBadge = RGB(0, 120, 215);
constexpr COLORREF kBadgeText = RGB(255, 255, 255);

}  // namespace

bool AttachDragPicture(IDataObject* data, HIMAGELIST images, const std::vector<int>& pictures, int count, int dpi)
{
    if (!data || count <= 0)
        return false;
    ComPtr<IDragSourceHelper> helper;
    if (FAILED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper,
                                helper.PutVoid())) ||
        !helper)
        return false;

    int iconSize = 32;
    // Square icons are assumed, since a single variable receives both dimensions.
    if (images)
        ImageList_GetIconSize(images, &iconSize, &iconSize);
    int step = ScaleForDpi(kStackStep, dpi);
    int shown = std::min<int>(kShownIcons, static_cast<int>(pictures.size()));
    int badge = ScaleForDpi(18, dpi);
    // For example, 32-pixel icons at 96 DPI with three pictures give a step of 6 and a badge of
    // 18, so the bitmap is 32+12+18=62 by 32+12+9=53 pixels.
    int width = iconSize + step * std::max(shown - 1, 0) + badge;
    // With no pictures, shown is 0 and max keeps the size to one icon plus the badge.
    int height = iconSize + step * std::max(shown - 1, 0) + badge / 2;

    ScreenDC screen;
    HBITMAP bitmap = CreateCompatibleBitmap(screen.Get(), width, height);
    if (!bitmap)
        return false;
    {
        MemoryDC dc(screen.Get());
        SelectedObject selected(dc.Get(), bitmap);
        RECT all{0, 0, width, height};
        UniqueBrush key(CreateSolidBrush(kKey));
        FillRect(dc.Get(), &all, key.get());
        // Drawn back to front, so the first picture ends on top at the left, half a badge down.
        for (int k = shown - 1; k >= 0; --k)
            if (images && pictures[k] >= 0)
                ImageList_Draw(images, pictures[k], dc.Get(), k * step, badge / 2 + k * step, ILD_NORMAL);
        // How many go, in a badge at the top right.
        std::wstring number = std::to_wstring(count);
        LOGFONTW face{};
        face.lfHeight = -ScaleForDpi(11, dpi);
        face.lfWeight = FW_BOLD;
        face.lfCharSet = DEFAULT_CHARSET;
        face.lfQuality = NONANTIALIASED_QUALITY;  // no blend into the transparent colour
        UniqueFont font(CreateFontIndirectW(&face));
        SelectedObject fontIn(dc.Get(), font.get());
        SIZE text{};
        GetTextExtentPoint32W(dc.Get(), number.c_str(), static_cast<int>(number.size()), &text);
        // The badge is at least square and widens for long counts such as 1000.
        int badgeWidth = std::max<int>(badge, text.cx + badge / 2);
        RECT box{width - badgeWidth, 0, width, badge};
        UniqueBrush fill(CreateSolidBrush(kBadge));
        FillRect(dc.Get(), &box, fill.get());
        SetBkMode(dc.Get(), TRANSPARENT);
        SetTextColor(dc.Get(), kBadgeText);
        DrawTextW(dc.Get(), number.c_str(), static_cast<int>(number.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SHDRAGIMAGE image{};
    image.sizeDragImage = {width, height};
    // The hotspot is the centre of the front icon.
    image.ptOffset = {iconSize / 2, badge / 2 + iconSize / 2};
    image.hbmpDragImage = bitmap;
    image.crColorKey = kKey;
    // On success the helper owns the bitmap; a refusal leaves it ours.
    if (FAILED(helper->InitializeFromBitmap(&image, data))) {
        DeleteObject(bitmap);
        return false;
    }
    return true;
}

}  // namespace nesk
