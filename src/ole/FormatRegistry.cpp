/*
 * Holds the process-wide map from kinds of data to clipboard formats as an ordered list of
 * entries, beside a fixed table of each clipboard format's name, standard identifier, direction
 * and FORMATETC index. Add keeps each data format's entries in priority order, and
 * GetClipboardFormats reads them in that order for one side of a drag. DataFormatMap creates the
 * map on first use, the Register functions fill it at start-up, and FreeFormatRegistry frees it
 * and sets gShutDown, which turns later registrations into no-ops.
 */
#include "ole/FormatRegistry.h"

#include <algorithm>

namespace nesk {
namespace {

using K = TClipboardFormatKind;

const ClipboardFormatInfo& InfoTable(K format)
{
    static const ClipboardFormatInfo kRead{nullptr, 0, ddRead, -1};
    // The rows follow the declaration order of TClipboardFormatKind because the enum value is the
    // row index, so a new enum value needs its row at the same place. FileContents is the only row
    // with lindex 0.
    static const ClipboardFormatInfo kTable[] = {
        {nullptr, kCfHdrop, ddRead, -1},
        {L"Shell IDList Array", 0, ddRead, -1},
        {L"FileNameW", 0, ddRead, -1},
        {L"FileName", 0, ddRead, -1},
        {L"FileNameMapW", 0, ddRead, -1},
        {L"FileNameMap", 0, ddRead, -1},
        {L"FileGroupDescriptorW", 0, ddRead, -1},
        {L"FileGroupDescriptor", 0, ddRead, -1},
        {L"FileContents", 0, ddRead, 0},
        {L"UniformResourceLocator", 0, ddRead, -1},
        {nullptr, kCfText, ddRead, -1},
        {L"Preferred DropEffect", 0, ddRead, -1},
        {L"InShellDragLoop", 0, ddRead, -1},
        {L"Performed DropEffect", 0, ddWrite, -1},
        {L"Logical Performed DropEffect", 0, ddWrite, -1},
        {L"Paste Succeeded", 0, ddWrite, -1},
        {L"TargetCLSID", 0, ddWrite, -1},
        {L"UniformResourceLocatorW", 0, ddRead, -1},
        {L"text/x-moz-url", 0, ddRead, -1},
        {nullptr, kCfUnicodeText, ddRead, -1},
        {nullptr, kCfDib, ddRead, -1},
        {nullptr, kCfDibV5, ddRead, -1},
        {L"PNG", 0, ddRead, -1},
    };
    auto index = static_cast<size_t>(format);
    // A value past the table's end gets kRead: no name, no standard identifier, and the read
    // direction only.
    return index < std::size(kTable) ? kTable[index] : kRead;
}

std::unique_ptr<TDataFormatMap>& Registry()
{
    // Held through a pointer so that FreeFormatRegistry can destroy the map and DataFormatMap can
    // create it again.
    static std::unique_ptr<TDataFormatMap> registry;
    return registry;
}

bool gShutDown = false;
DebugSink gDebugSink = nullptr;

}  // namespace

const ClipboardFormatInfo& InfoOf(TClipboardFormatKind format) { return InfoTable(format); }

void TDataFormatMap::Add(TDataFormatKind dataFormat, TClipboardFormatKind clipboardFormat, int32_t priority,
                         TConversionCapabilities capabilities)
{
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.dataFormat == dataFormat && e.clipboardFormat == clipboardFormat;
    });
    // Adding a pair that exists merges the capabilities and moves the entry to the end before it
    // is placed again. The priority changes only when the new capabilities include
    // ccReadFromDataFormat; otherwise a new entry gets 0 and an old one keeps its own.
    Entry entry{dataFormat, clipboardFormat, 0, capabilities};
    if (found != entries_.end()) {
        entry = *found;
        entry.capabilities |= capabilities;
        entries_.erase(found);
    }
    if (capabilities & ccReadFromDataFormat)
        entry.priority = priority;
    entries_.push_back(entry);

    // Keep each data format's entries in ascending priority, a newcomer before its equals. The
    // search for an earlier entry of the same data format never looks at the registry's very
    // first entry: an entry whose only elder is that one stays where it was appended. Which
    // orders come out of this is what drag sources offer and targets try, so it stays as is.
    size_t last = entries_.size() - 1;
    bool hasElder = false;
    // Indices last-1 down to 1 are checked. For example, in RegisterFileFormats File(0) lands at
    // 6, after the six feedback entries. PIDL(1) and AnsiFilename(3) stay last because no earlier
    // entry has a priority at least theirs. UnicodeFilename(2) then moves from 9 to before
    // AnsiFilename at 8, giving File, PIDL, UnicodeFilename, AnsiFilename.
    for (size_t i = last; i-- > 1;)
        if (entries_[i].dataFormat == dataFormat) {
            hasElder = true;
            break;
        }
    if (!hasElder)
        return;
    // On an empty registry the six feedback formats all have priority 0. PerformedDropEffect's
    // only elder sits at index 0, so it stays second. Each later format finds an elder and goes to
    // the front, which ends as Logical, TargetCLSID, InShellDragLoop, PasteSucceeded, Preferred,
    // Performed.
    for (size_t i = 0; i < last; ++i) {
        if (entries_[i].dataFormat == dataFormat && entries_[i].priority >= entry.priority) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(last));
            entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), entry);
            return;
        }
    }
}

std::vector<TClipboardFormatKind> TDataFormatMap::GetClipboardFormats(TDataFormatKind dataFormat,
                                                                      TDragDropTier tier) const
{
    std::vector<TClipboardFormatKind> formats;
    for (const Entry& e : entries_) {
        if (e.dataFormat != dataFormat)
            continue;
        TDataDirections direction = InfoOf(e.clipboardFormat).direction;
        // Entries added through Register carry both capabilities and pass on either side; the
        // direction table matters only for entries added with a single capability.
        bool taken = tier == TDragDropTier::ddtSource
                         ? (e.capabilities & ccReadFromDataFormat) || (direction & ddWrite)
                         : (e.capabilities & ccWriteToDataFormat) || (direction & ddRead);
        if (taken)
            formats.push_back(e.clipboardFormat);
    }
    return formats;
}

bool TDataFormatMap::CanMap(TDataFormatKind dataFormat, TClipboardFormatKind clipboardFormat) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.dataFormat == dataFormat && e.clipboardFormat == clipboardFormat;
    });
}

void TDataFormatMap::Delete(TDataFormatKind dataFormat, TClipboardFormatKind clipboardFormat)
{
    std::erase_if(entries_,
                  [&](const Entry& e) { return e.dataFormat == dataFormat && e.clipboardFormat == clipboardFormat; });
}

void TDataFormatMap::DeleteByClipboardFormat(TClipboardFormatKind clipboardFormat)
{
    std::erase_if(entries_, [&](const Entry& e) { return e.clipboardFormat == clipboardFormat; });
}

void TDataFormatMap::DeleteByDataFormat(TDataFormatKind dataFormat)
{
    std::erase_if(entries_, [&](const Entry& e) { return e.dataFormat == dataFormat; });
}

TDataFormatMap& DataFormatMap()
{
    auto& registry = Registry();
    if (!registry) {
        // Only a creation after FreeFormatRegistry is reported; the first one at start-up is
        // silent.
        if (gShutDown && gDebugSink)
            gDebugSink(L"DragDrop.TDataFormatMap recreated during shutdown");
        registry = std::make_unique<TDataFormatMap>();
    }
    return *registry;
}

namespace {

void Register(TDataFormatKind dataFormat, std::initializer_list<std::pair<K, int32_t>> formats)
{
    // Returning here keeps a registration after FreeFormatRegistry from recreating the registry
    // through DataFormatMap.
    if (gShutDown)
        return;
    for (auto [format, priority] : formats)
        DataFormatMap().Add(dataFormat, format, priority, kBothConversions);
}

}  // namespace

void RegisterDropEffectFormats()
{
    Register(TDataFormatKind::Feedback, {{K::PreferredDropEffect, 0},
                                         {K::PerformedDropEffect, 0},
                                         {K::PasteSucceeded, 0},
                                         {K::InShellDragLoop, 0},
                                         {K::TargetCLSID, 0},
                                         {K::LogicalPerformedDropEffect, 0}});
}

void RegisterFileFormats()
{
    // The two file name formats register themselves, the 8-bit one twice; the second time
    // changes nothing.
    Register(TDataFormatKind::File, {{K::File, 0}, {K::PIDL, 1}, {K::AnsiFilename, 3}, {K::AnsiFilename, 3},
                                     {K::UnicodeFilename, 2}});
    // The -1 places UnicodeFilenameMap ahead of AnsiFilenameMap.
    Register(TDataFormatKind::FileMap, {{K::AnsiFilenameMap, 0}, {K::UnicodeFilenameMap, -1}});
}

void RegisterLinkFormats()
{
    Register(TDataFormatKind::URL, {{K::AnsiFileGroupDescriptor, 0},
                                    {K::UnicodeFileGroupDescriptor, -1},
                                    {K::FileContents, 1},
                                    {K::AnsiURL, 2},
                                    {K::AnsiText, 3},
                                    {K::File, 4}});
}

void FreeFormatRegistry()
{
    // gShutDown stays set until ResetFormatRegistry clears it.
    gShutDown = true;
    Registry().reset();
}

void ResetFormatRegistry()
{
    gShutDown = false;
    Registry().reset();
}

void SetFormatRegistryDebugSink(DebugSink sink) { gDebugSink = sink; }

}  // namespace nesk
