/*
 * Writes what a drop or the clipboard brings as new files: attachments listed by a file group
 * descriptor, a clipping's text, and a picture as PNG. Attachments are planned by PlanAttachments;
 * then each folder is created and each file's contents are fetched by descriptor index and copied
 * block by block into a NewFileSink, which deletes the file unless Finish ran. Descriptor times
 * are set on what was made. Clippings and pictures take a FreePath name and go through
 * WriteNewFile, and a picture without a usable PNG is encoded from a DIB by the imaging component.
 */
#include "exchange/win32/IncomingWriters.h"

#include <shellapi.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>

#include "ole/ClipboardBytes.h"
#include "ole/win32/ClipboardMedia.h"
#include "platform/win32/Com.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Win32FileSystem.h"

namespace nesk {
namespace {

using K = TClipboardFormatKind;

bool Exists(const std::wstring& path)
{
    // Serves as the TakenPredicate, so any existing file or folder makes a name taken.
    return GetFileAttributesW(ExtendedPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeFolder(const std::wstring& folder)
{
    std::wstring path = folder;
    // The trailing backslash is dropped before creating the directory, and a folder that is
    // already there counts as made.
    if (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return CreateDirectoryW(ExtendedPath(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// FILETIME holds the low 32 bits first: 0x0000000100000002 gives low 2 and high 1.
FILETIME AsFileTime(uint64_t value) { return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)}; }

struct DescriptorTimes {
    std::optional<FILETIME> creation, lastWrite;
};

DescriptorTimes TimesOf(const FileDescriptorItem& item)
{
    DescriptorTimes times;
    // A time is used only when the descriptor flags it and it is not zero; an absent time is
    // passed as nullptr, which leaves that time of the file as it is.
    if ((item.flags & kFdCreateTime) && item.creationTime)
        times.creation = AsFileTime(item.creationTime);
    if ((item.flags & kFdWritesTime) && item.lastWriteTime)
        times.lastWrite = AsFileTime(item.lastWriteTime);
    return times;
}

void ApplyTimes(HANDLE file, const DescriptorTimes& times)
{
    if (times.creation || times.lastWrite)
        SetFileTime(file, times.creation ? &*times.creation : nullptr, nullptr,
                    times.lastWrite ? &*times.lastWrite : nullptr);
}

// A new file written block by block; it goes again unless it was finished.
class NewFileSink : public IBlockSink {
public:
    NewFileSink(const std::wstring& path, DescriptorTimes times) : path_(path), times_(times)
    {
        // CREATE_NEW fails when the path exists, so nothing is written over even if the name was
        // taken after it was chosen; share mode 0 keeps others from opening the file while it is
        // written.
        file_ = OwnFileHandle(CreateFileW(ExtendedPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    }
    ~NewFileSink() override
    {
        // A sink neither finished nor abandoned still holds its handle here, so destroying it
        // deletes the partial file.
        if (file_)
            Abandon();
    }
    bool Opened() const { return file_ != nullptr; }
    bool Write(const uint8_t* data, size_t size) override
    {
        DWORD put = 0;
        // A write that puts fewer bytes than asked counts as a failure.
        return WriteFile(file_.get(), data, static_cast<DWORD>(size), &put, nullptr) && put == size;
    }
    bool Finish() override
    {
        ApplyTimes(file_.get(), times_);
        // release empties file_, so after Finish the destructor no longer deletes the file.
        bool closed = CloseHandle(file_.release()) != 0;
        return closed;
    }
    void Abandon() override
    {
        // The handle is closed first, since the file was opened without sharing and could not be
        // deleted while it is held.
        file_.reset();
        DeleteFileW(ExtendedPath(path_).c_str());
    }

private:
    std::wstring path_;
    DescriptorTimes times_;
    UniqueHandle file_;
};

class StreamSource : public IBlockSource {
public:
    explicit StreamSource(IStream* stream) : stream_(stream)
    {
        // Some sources hand over a stream left where their writing ended.
        LARGE_INTEGER start{};
        // The seek's result is ignored; a stream that cannot seek is read from where it stands.
        stream_->Seek(start, STREAM_SEEK_SET, nullptr);
    }
    bool Read(uint8_t* buffer, size_t capacity, size_t& got) override
    {
        ULONG read = 0;
        HRESULT hr = stream_->Read(buffer, static_cast<ULONG>(capacity), &read);
        if (FAILED(hr))
            return false;
        // got never exceeds capacity, even if the stream reports more.
        got = std::min<size_t>(read, capacity);
        return true;
    }

private:
    IStream* stream_;
};

class MemorySource : public IBlockSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Read(uint8_t* buffer, size_t capacity, size_t& got) override
    {
        // at_ never passes size_, so got becomes 0 once every byte has been handed out, which
        // CopyInBlocks takes as the end.
        got = std::min(capacity, size_ - at_);
        std::memcpy(buffer, data_ + at_, got);
        at_ += got;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

std::optional<std::vector<FileDescriptorItem>> DescriptorItems(IDataObject* dataObject)
{
    // The Unicode descriptor is tried first; the ANSI one only when the Unicode one is absent or
    // cannot be read.
    for (K format : {K::UnicodeFileGroupDescriptor, K::AnsiFileGroupDescriptor})
        if (auto bytes = ReadFormat(dataObject, format))
            if (auto items = ReadFileDescriptorItems(bytes->data(), bytes->size(), format == K::UnicodeFileGroupDescriptor))
                return items;
    return std::nullopt;
}

bool IsFolderItem(const FileDescriptorItem& item)
{
    // Only a descriptor that flags its attributes can mark an item as a folder.
    return (item.flags & kFdAttributes) && (item.attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// One item's contents into `path`; true when the file is there, whole.
bool SaveContents(IDataObject* dataObject, size_t index, const FileDescriptorItem& item, const std::wstring& path,
                  const std::function<bool(uint64_t)>& onBlock)
{
    // One request accepts any of three media; lindex picks the descriptor item whose contents are
    // wanted.
    FORMATETC request = FormatEtcOf(K::FileContents, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ISTORAGE);
    request.lindex = static_cast<LONG>(index);
    STGMEDIUM medium{};
    if (FAILED(dataObject->GetData(&request, &medium)))
        return false;
    // owned releases the medium when the function returns, on every path.
    UniqueStgMedium owned(medium);
    const STGMEDIUM& got = owned.Get();
    if (got.tymed == TYMED_ISTORAGE && got.pstg) {
        ComPtr<IStorage> file;
        if (FAILED(StgCreateDocfile(ExtendedPath(path).c_str(),
                                    STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_FAILIFTHERE, 0,
                                    file.Put())) ||
            !file)
            return false;
        bool copied = SUCCEEDED(got.pstg->CopyTo(0, nullptr, nullptr, file.Get())) && SUCCEEDED(file->Commit(STGC_DEFAULT));
        // The compound file is released before it is reopened to set its times, since it was
        // opened with exclusive sharing.
        file.Reset();
        if (!copied) {
            DeleteFileW(ExtendedPath(path).c_str());
            return false;
        }
        // Setting times is best effort: the file counts as saved even when it cannot be reopened.
        UniqueHandle handle = OwnFileHandle(
            CreateFileW(ExtendedPath(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (handle)
            ApplyTimes(handle.get(), TimesOf(item));
        return true;
    }
    // The sink is made before the medium is checked, so a medium of no known kind returns false
    // and the sink's destructor deletes the empty file.
    NewFileSink sink(path, TimesOf(item));
    if (!sink.Opened())
        return false;
    if (got.tymed == TYMED_ISTREAM && got.pstm) {
        StreamSource source(got.pstm);
        return CopyInBlocks(source, sink, kAttachmentBlock, onBlock) == CopyResult::Done;
    }
    if (got.tymed == TYMED_HGLOBAL && got.hGlobal) {
        GlobalLocked<uint8_t> locked(got.hGlobal);
        // A zero-size block that cannot be locked still yields an empty file; any other lock
        // failure gives up.
        if (!locked && GlobalSize(got.hGlobal) != 0)
            return false;
        // The block may be larger than what it holds; the descriptor knows the real size.
        size_t size = locked.Size();
        // With a flagged size, a 4096-byte block holding a 1000-byte file writes 1000 bytes; a
        // flagged size larger than the block is cut to the block.
        if (item.flags & kFdFileSize)
            size = static_cast<size_t>(std::min<uint64_t>(size, item.size));
        MemorySource source(locked.Get(), size);
        return CopyInBlocks(source, sink, kAttachmentBlock, onBlock) == CopyResult::Done;
    }
    return false;
}

void SetFolderTimes(const std::wstring& path, const FileDescriptorItem& item)
{
    DescriptorTimes times = TimesOf(item);
    if (!times.creation && !times.lastWrite)
        return;
    UniqueHandle folder = OwnFileHandle(CreateFileW(ExtendedPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (folder)
        ApplyTimes(folder.get(), times);
}

// The bitmap's pixels begin after the header, the colour masks a plain header may be followed
// by, and the colour table.
std::optional<size_t> DibBitsOffset(const std::vector<uint8_t>& dib)
{
    if (dib.size() < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > dib.size())
        return std::nullopt;
    size_t offset = header.biSize;
    // Only a plain 40-byte header with BI_BITFIELDS is followed by three masks; larger headers
    // hold them inside.
    if (header.biSize == sizeof(BITMAPINFOHEADER) && header.biCompression == BI_BITFIELDS)
        offset += 3 * sizeof(DWORD);
    size_t colours = header.biClrUsed;
    // No colour count with 8 bits or fewer means the full table: a 40-byte header with 8 bits
    // gives 40 + 256 × 4 = 1064.
    if (colours == 0 && header.biBitCount <= 8)
        colours = size_t{1} << header.biBitCount;
    // More than 256 entries is refused before the table size is computed.
    if (colours > 256)
        return std::nullopt;
    offset += colours * sizeof(RGBQUAD);
    return offset <= dib.size() ? std::optional<size_t>(offset) : std::nullopt;
}

}  // namespace

std::vector<std::wstring> SaveAttachments(IDataObject* dataObject, const std::wstring& folder,
                                          const IncomingProgress& progress)
{
    std::vector<std::wstring> made;
    std::optional<std::vector<FileDescriptorItem>> items = DescriptorItems(dataObject);
    // Nothing is made when no descriptor can be read or the folder cannot be created.
    if (!items || !MakeFolder(folder))
        return made;
    std::vector<IncomingName> names;
    // announced sums only the flagged sizes and is the total that progress reports against.
    uint64_t announced = 0;
    for (const auto& item : *items) {
        names.push_back({item.name, IsFolderItem(item)});
        if (item.flags & kFdFileSize)
            announced += item.size;
    }
    uint64_t before = 0;
    // Folders come before what they hold, so a file's folder exists before the file is written.
    for (const AttachmentStep& step : PlanAttachments(folder, names, Exists)) {
        bool ok;
        if (step.folder) {
            ok = CreateDirectoryW(ExtendedPath(step.path).c_str(), nullptr) != 0;
            // Folders that only content names imply have source npos and get no times.
            if (ok && step.source < items->size())
                SetFolderTimes(step.path, (*items)[step.source]);
        } else {
            const FileDescriptorItem& item = (*items)[step.source];
            // The callback never stops the copy; it reports the flagged sizes of earlier files
            // plus this file's bytes so far.
            ok = SaveContents(dataObject, step.source, item, step.path, [&](uint64_t copied) {
                if (progress)
                    progress(before + copied, announced);
                return true;
            });
            // before grows by the flagged size even when the save failed, so later progress stays
            // within the announced total.
            if (item.flags & kFdFileSize)
                before += item.size;
        }
        // Only top-level paths are returned; what lies inside them follows them.
        if (ok && step.topLevel)
            made.push_back(step.path);
    }
    return made;
}

std::optional<std::wstring> SaveClipping(const std::wstring& folder, const std::wstring& text)
{
    if (!MakeFolder(folder))
        return std::nullopt;
    std::wstring path = FreePath(folder, ClippingName(text) + L".txt", Exists);
    if (!WriteNewFile(path, ClippingFileBytes(text)))
        return std::nullopt;
    return path;
}

std::optional<std::vector<uint8_t>> EncodeDibAsPng(const std::vector<uint8_t>& dib)
{
    std::optional<size_t> bitsOffset = DibBitsOffset(dib);
    if (!bitsOffset)
        return std::nullopt;
    // DibBitsOffset has already checked that the whole header and colour table lie within the
    // block.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    void* pixels = nullptr;
    HDC screen = GetDC(nullptr);
    // A section of the bitmap's own layout, filled from the block: GDI reads every layout the
    // clipboard carries, and the imaging component takes the section as it is.
    UniqueBitmap section(CreateDIBSection(screen, info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    // biHeight is negative for a top-down bitmap, so its absolute value is the row count.
    bool filled = section && SetDIBits(screen, section.get(), 0, static_cast<UINT>(std::abs(info->bmiHeader.biHeight)),
                                       dib.data() + *bitsOffset, info, DIB_RGB_COLORS) != 0;
    ReleaseDC(nullptr, screen);
    if (!filled)
        return std::nullopt;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.PutVoid())))
        return std::nullopt;
    // Alpha is kept only for 32-bit pixels described by a header at least as large as
    // BITMAPV5HEADER; other bitmaps ignore the fourth byte.
    bool alpha = info->bmiHeader.biBitCount == 32 && info->bmiHeader.biSize >= sizeof(BITMAPV5HEADER);
    ComPtr<IWICBitmap> bitmap;
    if (FAILED(factory->CreateBitmapFromHBITMAP(section.get(), nullptr,
                                                alpha ? WICBitmapUseAlpha : WICBitmapIgnoreAlpha, bitmap.Put())))
        return std::nullopt;
    ComPtr<IStream> stream;
    // TRUE makes the stream free its memory when the stream is released.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())))
        return std::nullopt;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Put())) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.Put(), nullptr)) || FAILED(frame->Initialize(nullptr)) ||
        FAILED(frame->WriteSource(bitmap.Get(), nullptr)) || FAILED(frame->Commit()) || FAILED(encoder->Commit()))
        return std::nullopt;
    STATSTG stat{};
    LARGE_INTEGER start{};
    // The encoder leaves the stream at its end, so it is rewound before the whole stream is read
    // back.
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)))
        return std::nullopt;
    std::vector<uint8_t> png(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG got = 0;
    // A read shorter than the stream's size fails the encoding.
    if (FAILED(stream->Read(png.data(), static_cast<ULONG>(png.size()), &got)) || got != png.size())
        return std::nullopt;
    return png;
}

std::optional<std::wstring> SavePicture(IDataObject* dataObject, const std::wstring& folder, const std::wstring& name)
{
    std::optional<std::vector<uint8_t>> png = ReadFormat(dataObject, K::Png);
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A clipboard PNG is kept only when it starts with the signature; otherwise the V5 DIB and
    // then the plain DIB are tried.
    if (png && (png->size() < sizeof kSignature || !std::equal(kSignature, kSignature + sizeof kSignature, png->begin())))
        png.reset();
    for (K format : {K::DibV5, K::Dib}) {
        // The loop stops at the first format that yields a PNG.
        if (png)
            break;
        if (auto dib = ReadFormat(dataObject, format))
            png = EncodeDibAsPng(*dib);
    }
    if (!png || !MakeFolder(folder))
        return std::nullopt;
    std::wstring path = FreePath(folder, name + L".png", Exists);
    if (!WriteNewFile(path, *png))
        return std::nullopt;
    return path;
}

bool WriteNewFile(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    NewFileSink sink(path, {});
    if (!sink.Opened())
        return false;
    MemorySource source(bytes.data(), bytes.size());
    return CopyInBlocks(source, sink, kAttachmentBlock) == CopyResult::Done;
}

bool MoveToRecycleBin(const std::wstring& path)
{
    std::wstring from = path;
    from.push_back(L'\0');  // the list ends in two NULs
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // The item goes to the recycle bin with no prompts, progress or error dialogs; an aborted
    // operation counts as failure.
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
}

LocalTime LocalTimeNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The WORD fields of SYSTEMTIME widen to the int fields of LocalTime.
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace nesk
