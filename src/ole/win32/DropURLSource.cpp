/*
 * Builds a link drag on a private drop source that offers copy and link, prefers link and adds the
 * URL data kind. The public setters fill the URL format object that the source renders from, and
 * Execute runs the drag. DataObject hands out the implementation itself, so one object serves as
 * both data object and drop source.
 */
#include "ole/win32/DropURLSource.h"

#include "ole/URLDataFormat.h"
#include "ole/win32/CustomDropSource.h"

namespace nesk {

class TDropURLSource::Impl : public TCustomDropSource {
public:
    Impl() : TCustomDropSource({dtCopy, dtLink})
    {
        Feedback().PreferredDropEffect = DROPEFFECT_LINK;
        AddDataFormat(TDataFormatKind::URL);
    }

    TURLDataFormat FURLFormat;

protected:
    // Reports data only for the URL kind, and only once the format object itself reports some.
    bool HasData(TDataFormatKind kind) const override { return kind == TDataFormatKind::URL && FURLFormat.HasData(); }

    std::optional<FormatBytes> Render(TDataFormatKind kind, TClipboardFormatKind format) override
    {
        // Any other kind yields nothing, since only the URL kind was added.
        if (kind != TDataFormatKind::URL)
            return std::nullopt;
        return URLFormatBytes(format, FURLFormat);  // nothing for CF_HDROP: a link is no file
    }
};

TDropURLSource::TDropURLSource() : impl_(std::make_unique<Impl>()) {}

TDropURLSource::~TDropURLSource() = default;

const std::string& TDropURLSource::URL() const
{
    return impl_->FURLFormat.URL;
}

void TDropURLSource::SetURL(std::string url)
{
    impl_->FURLFormat.URL = std::move(url);
}

const std::wstring& TDropURLSource::Title() const
{
    return impl_->FURLFormat.Title;
}

void TDropURLSource::SetTitle(std::wstring title)
{
    impl_->FURLFormat.Title = std::move(title);
}

TDragResult TDropURLSource::Execute()
{
    return impl_->Execute();
}

IDataObject* TDropURLSource::DataObject() const
{
    return impl_.get();
}

}  // namespace nesk
