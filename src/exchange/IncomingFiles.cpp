/*
 * Builds names, paths and copy steps for what arrives by drop or clipboard. Link titles come from
 * the foreground window, the carried title or the address's host; clipping and picture names come
 * from the first usable text line or the source title. FreePath numbers a name until the taken
 * predicate rejects none, and PlanAttachments uses it with its own record of planned paths to lay
 * out a dragged tree. CopyInBlocks moves data from a source to a sink and abandons the sink on any
 * failure or cancel.
 */
#include "exchange/IncomingFiles.h"

#include <cwchar>
#include <map>

#include "exchange/ShortcutFiles.h"
#include "platform/NameRules.h"
#include "platform/Unicode.h"

namespace nesk {
namespace {

constexpr wchar_t kBlanks[] = L" \t\r\n\u3000";

std::wstring Trimmed(const std::wstring& text)
{
    // A text of blanks only gives an empty string; otherwise both ends are cut, e.g. "  ab \n"
    // gives "ab".
    size_t start = text.find_first_not_of(kBlanks);
    if (start == std::wstring::npos)
        return {};
    return text.substr(start, text.find_last_not_of(kBlanks) + 1 - start);
}

// A name cut to `length` characters, then made one of our own file names. Blanks and dots at
// its end go: Windows drops them from a name it creates, and the file would not be found
// under the name the list holds.
std::wstring ShortOwnName(const std::wstring& text, size_t length)
{
    std::wstring name = CutOnWholeCharacter(text, length);
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.'))
        name.pop_back();
    // A name of only blanks and dots ends empty and stays empty, so callers can fall back to a
    // default.
    return name.empty() ? name : OwnFileName(name);
}

std::vector<std::wstring> SplitParts(const std::wstring& name)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    // The loop also runs with start equal to the size, so a last part is taken; empty parts are
    // dropped, e.g. "a//b\" gives "a" and "b".
    while (start <= name.size()) {
        size_t end = name.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = name.size();
        std::wstring part = name.substr(start, end - start);
        if (!part.empty())
            parts.push_back(OwnFileName(part));
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::wstring AddressHost(const std::wstring& address)
{
    size_t scheme = address.find(L"://");
    if (scheme == std::wstring::npos)
        return {};
    size_t start = scheme + 3;
    size_t end = address.find_first_of(L"/?#", start);
    std::wstring authority = address.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    // rfind takes the last "@", so user info that itself holds "@" is dropped whole.
    if (size_t at = authority.rfind(L'@'); at != std::wstring::npos)
        authority.erase(0, at + 1);
    // An opening "[" without a "]" gives an empty host, as npos + 1 wraps to 0.
    if (!authority.empty() && authority.front() == L'[')  // an IPv6 address keeps its colons
        return authority.substr(0, authority.find(L']') + 1);
    return authority.substr(0, authority.find(L':'));
}

std::wstring ChooseLinkTitle(const std::wstring& foregroundTitle, bool foregroundIsOtherProgram,
                             const std::wstring& carriedTitle, const std::wstring& address)
{
    // The foreground title wins only when another program owns it; then the carried title; else
    // the host, which is empty for an address without "://".
    if (foregroundIsOtherProgram && !foregroundTitle.empty())
        return foregroundTitle;
    if (!carriedTitle.empty())
        return carriedTitle;
    return AddressHost(address);
}

std::wstring ClippingName(const std::wstring& text)
{
    size_t start = 0;
    // Lines are tried in order, a "\r\n" pair giving an empty line in between; the first line
    // still holding a name after trimming and shortening is used.
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = Trimmed(text.substr(start, end - start));
        if (!line.empty()) {
            std::wstring name = ShortOwnName(line, kClippingNameLength);
            if (!name.empty())
                return name;
        }
        start = end + 1;
    }
    return L"Clipping";
}

std::vector<uint8_t> ClippingFileBytes(const std::wstring& text)
{
    std::vector<uint8_t> bytes{0xEF, 0xBB, 0xBF};
    AppendUtf8(bytes, text);
    return bytes;
}

std::wstring PictureName(const std::wstring& sourceTitle, const LocalTime& time)
{
    std::wstring title = ShortOwnName(Trimmed(ShortcutNameFromTitle(sourceTitle)), kClippingNameLength);
    if (title.empty())
        title = L"Picture";
    wchar_t stamp[32];
    std::swprintf(stamp, std::size(stamp), L" %04d-%02d-%02d %02d%02d%02d", time.year, time.month, time.day,
                  time.hour, time.minute, time.second);
    return title + stamp;
}

std::wstring FreePath(const std::wstring& folder, const std::wstring& fileName, const TakenPredicate& taken)
{
    // A name without a dot gets no extension; "a.b.txt" splits into "a.b" and ".txt".
    size_t dot = fileName.rfind(L'.');
    if (dot == 0)
        dot = std::wstring::npos;  // ".profile" is all name
    std::wstring stem = fileName.substr(0, dot);
    std::wstring extension = dot == std::wstring::npos ? L"" : fileName.substr(dot);
    // Try 1 is the plain name and later tries insert " (n)" before the extension: "Note.txt", then
    // "Note (2).txt", "Note (3).txt". The loop ends only when taken answers false.
    for (int number = 1;; ++number) {
        std::wstring path = folder + stem + (number == 1 ? L"" : L" (" + std::to_wstring(number) + L")") + extension;
        if (!taken(path))
            return path;
    }
}

std::vector<AttachmentStep> PlanAttachments(const std::wstring& folder, const std::vector<IncomingName>& items,
                                            const TakenPredicate& taken)
{
    std::vector<AttachmentStep> steps;
    std::map<std::wstring, std::wstring> topLevel;  // the name in the drag -> the path it got
    std::map<std::wstring, bool> made;              // paths planned so far
    // Paths given out earlier in this plan count as taken, so two items of one name get different
    // paths before anything exists on disk.
    auto planned = [&](const std::wstring& path) { return made.count(path) != 0 || taken(path); };
    for (size_t i = 0; i < items.size(); ++i) {
        std::vector<std::wstring> parts = SplitParts(items[i].name);
        if (parts.empty())
            continue;
        const size_t last = parts.size() - 1;
        // The top part is a folder when the name has more parts or the item itself is a folder.
        bool topIsFolder = last > 0 || items[i].folder;
        std::wstring top;
        // Only a folder top reuses its earlier path: a later "Docs\a" joins the "Docs" folder
        // already planned, while a second top-level file "Docs" gets a new numbered path.
        if (auto known = topLevel.find(parts[0]); known != topLevel.end() && topIsFolder) {
            top = known->second;  // a folder already planned: this is its content
        } else {
            top = FreePath(folder, parts[0], planned);
            made[top] = true;
            if (topIsFolder)
                topLevel[parts[0]] = top;
            // The last field is the item's index only when this step is the item itself, and
            // size_t(-1) for a folder made only to hold deeper parts.
            steps.push_back({top, topIsFolder, true, last == 0 ? i : static_cast<size_t>(-1)});
        }
        std::wstring path = top;
        for (size_t p = 1; p <= last; ++p) {
            path += L"\\" + parts[p];
            // Parts planned by an earlier item are skipped, so a shared folder gets one step.
            if (made.count(path))
                continue;
            made[path] = true;
            // Inner parts are folders; the last part is one only when the item is.
            steps.push_back({path, p < last || items[i].folder, false, p == last ? i : static_cast<size_t>(-1)});
        }
    }
    return steps;
}

CopyResult CopyInBlocks(IBlockSource& source, IBlockSink& sink, size_t blockSize,
                        const std::function<bool(uint64_t copied)>& onBlock)
{
    std::vector<uint8_t> block(blockSize);
    uint64_t copied = 0;
    for (;;) {
        size_t got = 0;
        // Every failure, and a false from onBlock, calls Abandon before returning; Finish runs
        // only after a read returns zero bytes.
        if (!source.Read(block.data(), block.size(), got)) {
            sink.Abandon();
            return CopyResult::SourceFailed;
        }
        if (got == 0)
            break;
        if (!sink.Write(block.data(), got)) {
            sink.Abandon();
            return CopyResult::SinkFailed;
        }
        copied += got;
        // onBlock gets the running total, e.g. 8192 after two reads of 4096; an empty onBlock
        // never cancels.
        if (onBlock && !onBlock(copied)) {
            sink.Abandon();
            return CopyResult::Cancelled;
        }
    }
    // A failing Finish also abandons the sink and reports SinkFailed.
    if (!sink.Finish()) {
        sink.Abandon();
        return CopyResult::SinkFailed;
    }
    return CopyResult::Done;
}

}  // namespace nesk
