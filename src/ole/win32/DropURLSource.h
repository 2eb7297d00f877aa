// The link drag of one Internet Shortcut item: its address and title leave as an OLE drag
// that offers copy and link in the link formats, run synchronously.
#pragma once

#include "platform/win32/WinApi.h"

#include <objidl.h>

#include <memory>
#include <string>

#include "ole/DragRules.h"

namespace nesk {

class TDropURLSource {
public:
    TDropURLSource();
    ~TDropURLSource();
    TDropURLSource(const TDropURLSource&) = delete;
    TDropURLSource& operator=(const TDropURLSource&) = delete;

    // The address in the system code page; it stays after the drag, for the own-drag test.
    const std::string& URL() const;
    void SetURL(std::string url);
    const std::wstring& Title() const;
    void SetTitle(std::wstring title);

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
