#include "commands/win32/ShellIcons.h"

#include <commoncontrols.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "chrome/win32/Theme.h"
#include "platform/Redirection.h"
#include "platform/win32/Com.h"
#include "platform/win32/Win32FileSystem.h"

namespace nesk {
namespace {

// Texts the shell is never asked about: they name no file or folder it could look up, and
// some (shell names such as "::{...}") it would answer with some other object's icon. The
// shell's icon lookup takes no path of MAX_PATH characters or more; such items get the
// placeholder picture.
bool LooksLikePath(const std::wstring& text)
{
    if (text.size() < 3 || text.size() >= MAX_PATH)
        return false;
    bool drive = ((text[0] >= L'A' && text[0] <= L'Z') || (text[0] >= L'a' && text[0] <= L'z')) &&
                 text[1] == L':' && text[2] == L'\\';
    bool share = text[0] == L'\\' && text[1] == L'\\' && text[2] != L'?' && text[2] != L'.';
    if (!drive && !share)
        return false;
    for (wchar_t ch : text)
        if (ch < 32 || ch == L'"' || ch == L'<' || ch == L'>' || ch == L'|' || ch == L'*' || ch == L'?')
            return false;
    return true;
}

// The shell's large icons are 32 pixels; larger pictures start from its 48-pixel ones.
constexpr int kLargeIconSize = 32;

}  // namespace

// The same picture for every missing item; reading it from Shell32.dll once per size is enough.
HICON FallbackIcon(int size)
{
    static UniqueHicon large, extraLarge;
    bool wantsLarge = size <= kLargeIconSize;
    UniqueHicon& icon = wantsLarge ? large : extraLarge;
    if (!icon) {
        std::wstring library = SystemDirectory() + L"\\Shell32.dll";
        HICON extracted = nullptr;
        if (wantsLarge || PrivateExtractIconsW(library.c_str(), 30, 48, 48, &extracted, nullptr, 1, 0) != 1)
            extracted = ExtractIconW(GetModuleHandleW(nullptr), library.c_str(), 30);
        // ExtractIconW answers 1 for a file that is no program or library.
        icon.reset(reinterpret_cast<UINT_PTR>(extracted) > 1 ? extracted : nullptr);
    }
    return icon.get();
}

UniqueHicon ShellIcon(const std::wstring& path, int size)
{
    if (!LooksLikePath(path))
        return nullptr;
    RedirectionOff redirectionOff;
    SHFILEINFOW info{};
    if (size > kLargeIconSize) {
        // The extra-large list holds the same icons drawn at 48 pixels: shrinking those keeps
        // a 36- or 48-pixel row picture sharp where the 32-pixel icon would be blown up.
        ComPtr<IImageList> list;
        if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX) &&
            SUCCEEDED(SHGetImageList(SHIL_EXTRALARGE, __uuidof(IImageList), list.PutVoid())) && list) {
            HICON icon = nullptr;
            if (SUCCEEDED(list->GetIcon(info.iIcon, ILD_TRANSPARENT, &icon)) && icon)
                return UniqueHicon(icon);
        }
        info = SHFILEINFOW{};
    }
    SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SHELLICONSIZE);
    return UniqueHicon(info.hIcon);
}

// What stands at a path now, for telling when its picture may have changed: surely nothing,
// no answer, or the attributes that choose a shell icon (folder, and the kinds of file drawn
// differently).
constexpr uint32_t kSurelyMissing = 0;
constexpr uint32_t kNoAnswer = 1;
uint32_t PathPresence(const std::wstring& path)
{
    RedirectionOff redirectionOff;
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                       error == ERROR_INVALID_DRIVE || error == ERROR_INVALID_NAME;
        return missing ? kSurelyMissing : kNoAnswer;
    }
    return 2 | (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_OFFLINE)) << 2;
}

TIconRows::TIconRows(COLORREF background, int iconSize)
    : iconSize_(iconSize > 0 ? iconSize : kRowIconSize),
      images_(ImageList_Create(iconSize_, iconSize_, ILC_COLOR24, 32, 32)),
      sheet_(iconSize_),
      background_(background),
      pictures_([this](const std::wstring& text, uint32_t presence) { return PictureFor(text, presence); },
                PathPresence, LooksLikePath)
{
    ImageList_SetBkColor(images_.get(), background);
}

void TIconRows::Reset()
{
    ImageList_RemoveAll(images_.get());
    pictures_.Reset();
    fallbackPicture_ = RowPictures::kNone;
}

void TIconRows::Refresh()
{
    if (PictureCount() > kMaxPictures)
        Reset();
    else
        pictures_.Refresh();
}

// The icon scaled to the row's picture size and laid onto the list's own colour, so its transparent parts
// show that colour also in selected rows. Drawing it ourselves is several times quicker than
// letting the image list take the icon, which matters for every row that comes into view.
int TIconRows::AddPicture(HICON icon)
{
    ScreenDC screen;
    MemoryDC memory(screen.Get());
    UniqueBitmap picture(CreateCompatibleBitmap(screen.Get(), iconSize_, iconSize_));
    HDC dc = memory.Get();
    int index = ImageList_GetImageCount(images_.get());
    {
        SelectedObject selected(dc, picture.get());
        RECT all{0, 0, iconSize_, iconSize_};
        FillSolid(dc, all, background_);
        DrawIconEx(dc, 0, 0, icon, iconSize_, iconSize_, 0, nullptr, DI_NORMAL);
        if (!sheet_.Put(index, dc))
            return -1;
    }
    // Added once no DC holds it any more: an image list takes no bitmap that is selected.
    return ImageList_Add(images_.get(), picture.get(), nullptr);
}

int TIconRows::PictureFor(const std::wstring& text, uint32_t presence)
{
    // Nothing there: the shell would answer with nothing, and asking it costs the most.
    if (presence == kSurelyMissing)
        return FallbackPicture();
    if (UniqueHicon icon = ShellIcon(text, iconSize_))
        return AddPicture(icon.get());
    return FallbackPicture();
}

// Every path the shell cannot resolve shows the same picture: it is added once.
int TIconRows::FallbackPicture()
{
    if (fallbackPicture_ == RowPictures::kNone) {
        HICON fallback = FallbackIcon(iconSize_);
        fallbackPicture_ = fallback ? AddPicture(fallback) : RowPictures::kNone;
    }
    return fallbackPicture_;
}

void TIconRows::Ensure(const std::vector<std::wstring>& items, int first, int last)
{
    Ensure([&](int row) { return items[row]; }, static_cast<int>(items.size()), first, last);
}

void TIconRows::Ensure(const RowText& textOf, int count, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, count);
    for (int row = first; row < last; ++row) {
        if (PictureCount() > kMaxPictures)
            Reset();
        pictures_.Settle(row, textOf(row));
    }
}

void TIconRows::Draw(HDC dc, const std::vector<std::wstring>& items, int row, int x, int y)
{
    Draw(dc, [&](int k) { return items[k]; }, static_cast<int>(items.size()), row, x, y);
}

void TIconRows::Draw(HDC dc, const RowText& textOf, int count, int row, int x, int y)
{
    if (row < 0 || row >= count)
        return;
    Ensure(textOf, count, row, row + 1);
    int picture = pictures_.PictureOfRow(row);
    if (picture >= 0)
        sheet_.Draw(picture, dc, x, y);
}

int TIconRows::PictureOfRow(int row) const
{
    int picture = pictures_.PictureOfRow(row);
    return picture >= 0 ? picture : -1;
}

}  // namespace nesk
