// What lands as a file of our own when a drop or the clipboard brings something that is no
// path: the name a link is given, the names of clippings, pictures and attachments, where each
// goes without overwriting anything, and the copying of content in blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nesk {

// The host part of an address ("https://user@Example.com:8080/x" gives "Example.com"); empty
// when it has none.
std::wstring AddressHost(const std::wstring& address);

// The title a dropped link is named after: the foreground window's title while that is a
// window of another program that has one (normally the browser the link came from); else the
// title the drag carried; else the address's host.
std::wstring ChooseLinkTitle(const std::wstring& foregroundTitle, bool foregroundIsOtherProgram,
                             const std::wstring& carriedTitle, const std::wstring& address);

// A clipping's file name without ".txt": its first line that is not blank, without the blanks
// around it, cut to kClippingNameLength characters, under the rules of our own file names
// (OwnFileName); "Clipping" when the text has no such line.
constexpr size_t kClippingNameLength = 40;
std::wstring ClippingName(const std::wstring& text);
// UTF-8 with a byte-order mark, the text as it came.
std::vector<uint8_t> ClippingFileBytes(const std::wstring& text);

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// A picture's file name without ".png": the source window's title (cut as a link's is, and to
// kClippingNameLength characters) and the time, "Picture" standing in for a missing title.
std::wstring PictureName(const std::wstring& sourceTitle, const LocalTime& time);

using TakenPredicate = std::function<bool(const std::wstring& path)>;
// `folder` (ending in "\") + `fileName`, or, when that is taken, the name with " (2)", " (3)"...
// before its extension: nothing that exists is ever written over.
std::wstring FreePath(const std::wstring& folder, const std::wstring& fileName, const TakenPredicate& taken);

// One item of an attachment drag as its descriptor lists it.
struct IncomingName {
    std::wstring name;  // "\" separates the folders of the drag
    bool folder = false;
};
// What is made of it, in descriptor order: folders before what they hold. A folder that only
// the names of its content imply is made too (`source` is then npos). Every part of a name
// follows the rules of our own file names; a top-level name that is taken gets the next free
// number, and what lies inside it follows it there.
struct AttachmentStep {
    std::wstring path;
    bool folder = false;
    bool topLevel = false;
    size_t source = static_cast<size_t>(-1);  // index in the descriptor
};
std::vector<AttachmentStep> PlanAttachments(const std::wstring& folder, const std::vector<IncomingName>& items,
                                            const TakenPredicate& taken);

// Content copied from a source to a new file, a block at a time.
class IBlockSource {
public:
    virtual ~IBlockSource() = default;
    // False when the source fails; `got` 0 with true at its end.
    virtual bool Read(uint8_t* buffer, size_t capacity, size_t& got) = 0;
};
class IBlockSink {
public:
    virtual ~IBlockSink() = default;
    virtual bool Write(const uint8_t* data, size_t size) = 0;
    // The file is whole: closed, its times set.
    virtual bool Finish() = 0;
    // The file is not whole: it goes.
    virtual void Abandon() = 0;
};
enum class CopyResult { Done, SourceFailed, SinkFailed, Cancelled };
// `onBlock` hears the bytes copied so far after every block and may stop the copy by answering
// false. Whatever ends the copy early abandons the sink, so no partial file stays.
CopyResult CopyInBlocks(IBlockSource& source, IBlockSink& sink, size_t blockSize,
                        const std::function<bool(uint64_t copied)>& onBlock = {});

}  // namespace nesk
