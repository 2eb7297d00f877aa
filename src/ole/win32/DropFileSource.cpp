/*
 * Provides the file drag. TDropFileSource forwards every call to Impl, a TCustomDropSource that
 * registers the File and FileMap data formats. Impl renders each format through FileFormatBytes,
 * except the ID list, which ShellIdListArray builds into a CIDA. That array is cached until the
 * paths change.
 */
#include "ole/win32/DropFileSource.h"

#include "ole/FileDataFormat.h"
#include "ole/win32/CustomDropSource.h"
#include "shell/IdLists.h"
#include "shell/ShellPaths.h"
#include "shell/win32/ShellIdLists.h"

namespace nesk {
namespace {

IdListBytes BytesOf(const UniquePidl& list)
{
    return CopyIdList(reinterpret_cast<const uint8_t*>(list.get()));
}

}  // namespace

std::optional<FormatBytes> ShellIdListArray(const std::vector<std::wstring>& files)
{
    std::vector<IdListBytes> folders, lists;
    for (const std::wstring& path : files) {
        std::wstring folder = FolderWithBackslash(path);
        // One path without a usable folder fails the whole array.
        if (folder.empty())
            return std::nullopt;
        UniquePidl folderList = PathToIdList(folder);
        // A file is parsed only when its folder was parsed.
        UniquePidl fileList = folderList ? PathToIdList(path) : nullptr;
        if (!fileList)
            return std::nullopt;
        folders.push_back(BytesOf(folderList));
        lists.push_back(BytesOf(fileList));
    }
    std::vector<IdListBytes> cida = CidaListsRelativeToCommonFolder(folders, lists);
    // An empty result means no common folder could be formed, so no array is given.
    if (cida.empty())
        return std::nullopt;
    return BuildCida(cida);
}

class TDropFileSource::Impl : public TCustomDropSource {
public:
    Impl() : TCustomDropSource({dtCopy, dtMove, dtLink})
    {
        AddDataFormat(TDataFormatKind::File);
        AddDataFormat(TDataFormatKind::FileMap);  // never filled: its formats are never offered
    }

    const std::vector<std::wstring>& Files() const { return FFiles; }
    void SetFiles(std::vector<std::wstring> files)
    {
        FFiles = std::move(files);
        // The cache is dropped, so the next ID-list request rebuilds from the new paths.
        idLists_.reset();
    }

protected:
    // Only the File kind with at least one path reports data.
    bool HasData(TDataFormatKind kind) const override { return kind == TDataFormatKind::File && !FFiles.empty(); }

    std::optional<FormatBytes> Render(TDataFormatKind kind, TClipboardFormatKind format) override
    {
        if (kind != TDataFormatKind::File)
            return std::nullopt;
        if (format != TClipboardFormatKind::PIDL)
            return FileFormatBytes(format, FFiles);
        // Kept for the drag: a file manager asks for it as the pointer enters each of its
        // windows, and every ask would parse every path twice.
        if (!idLists_)
            idLists_ = ShellIdListArray(FFiles);
        return idLists_;
    }

private:
    std::vector<std::wstring> FFiles;
    std::optional<FormatBytes> idLists_;  // of FFiles; nothing until built or when it failed
};

TDropFileSource::TDropFileSource() : impl_(std::make_unique<Impl>()) {}

TDropFileSource::~TDropFileSource() = default;

const std::vector<std::wstring>& TDropFileSource::Files() const
{
    return impl_->Files();
}

void TDropFileSource::SetFiles(std::vector<std::wstring> files)
{
    impl_->SetFiles(std::move(files));
}

TDragResult TDropFileSource::Execute()
{
    return impl_->Execute();
}

IDataObject* TDropFileSource::DataObject() const
{
    // Impl derives from IDataObject, so this is the same object that acts as the drop source.
    return impl_.get();
}

}  // namespace nesk
