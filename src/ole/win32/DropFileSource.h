// The file drag of the list: the paths in Files leave as one OLE drag that offers copy, move
// and link (CF_HDROP, "Shell IDList Array", the file name formats), run synchronously.
#pragma once

#include "platform/win32/WinApi.h"

#include <objidl.h>

#include <memory>
#include <string>
#include <vector>

#include "ole/ClipboardBytes.h"
#include "ole/DragRules.h"

namespace nesk {

// "Shell IDList Array": the files relative to the deepest folder they all share. Nothing when
// the namespace cannot parse one of them (or its folder): the reader takes another format.
std::optional<FormatBytes> ShellIdListArray(const std::vector<std::wstring>& files);

class TDropFileSource {
public:
    TDropFileSource();
    ~TDropFileSource();
    TDropFileSource(const TDropFileSource&) = delete;
    TDropFileSource& operator=(const TDropFileSource&) = delete;

    // The paths of the drag; they stay after the drag has ended, for the own-drag test.
    const std::vector<std::wstring>& Files() const;
    void SetFiles(std::vector<std::wstring> files);

    // Runs the drag loop and returns when the drag has ended.
    TDragResult Execute();

    // The data object (also the drop source) the drag hands to the target; borrowed, it
    // lives as long as this component.
    IDataObject* DataObject() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace nesk
