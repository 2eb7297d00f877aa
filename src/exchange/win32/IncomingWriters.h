// Files of our own made from what a drop or the clipboard brings: attachments streamed from
// the data object, clippings, pictures (through the Windows Imaging Component), and their way
// out to the Recycle Bin when their items are removed.
#pragma once

#include "platform/win32/WinApi.h"

#include <objidl.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/IncomingFiles.h"

namespace nesk {

// The folders of the data folder these files go into.
inline constexpr wchar_t kClippingsFolder[] = L"Clippings\\";
inline constexpr wchar_t kAttachmentsFolder[] = L"Files\\";

// Hears how far the copying is: bytes copied and the bytes the descriptor announced (0 when it
// did not say). Called after every block, so it is where the window paints.
using IncomingProgress = std::function<void(uint64_t copied, uint64_t announced)>;
// Blocks are this large: big enough for the speed of a plain copy, small enough to paint between.
constexpr size_t kAttachmentBlock = 1u << 20;

// Writes every item of the drag's descriptor into `folder` (made when missing), contents read
// one item at a time and streamed to disk; an item whose source fails leaves nothing. The
// paths of the top-level items that were made, in descriptor order.
std::vector<std::wstring> SaveAttachments(IDataObject* dataObject, const std::wstring& folder,
                                          const IncomingProgress& progress);
// The text as a clipping in `folder`; nothing when the file cannot be made.
std::optional<std::wstring> SaveClipping(const std::wstring& folder, const std::wstring& text);
// The drag's picture as a PNG file "<name>.png" in `folder`: "PNG" as it comes, a bitmap
// (CF_DIBV5, CF_DIB) encoded; nothing when there is no picture that can be read.
std::optional<std::wstring> SavePicture(IDataObject* dataObject, const std::wstring& folder, const std::wstring& name);
// A bitmap block (BITMAPINFOHEADER or BITMAPV5HEADER, colours, pixels) as PNG bytes.
std::optional<std::vector<uint8_t>> EncodeDibAsPng(const std::vector<uint8_t>& dib);

// Writes the bytes into a file that did not exist (never over one); false when it cannot.
bool WriteNewFile(const std::wstring& path, const std::vector<uint8_t>& bytes);
// Moves the file to the Recycle Bin without asking; false when it stays.
bool MoveToRecycleBin(const std::wstring& path);
// The local time now, for names.
LocalTime LocalTimeNow();

}  // namespace nesk
