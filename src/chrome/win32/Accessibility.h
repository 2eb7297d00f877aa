// What a screen reader is told about the parts of our controls: the rows of the list, the
// toolbar's buttons, the title bar's buttons. The system's own accessible objects do not tell
// it: Windows names a toolbar button by its caption, here only an accelerator letter such as
// "(O)", and Wine's accessibility knows no list rows or buttons at all.
#pragma once

#include "platform/win32/WinApi.h"

#include <memory>
#include <string>
#include <vector>

namespace nesk {

// The parts of one control, counted from 0; the accessible object numbers them from 1.
class IAccessibleParts {
public:
    virtual ~IAccessibleParts() = default;
    virtual int PartCount() = 0;
    virtual std::wstring PartName(int index) = 0;
    virtual long PartRole(int index) = 0;    // ROLE_SYSTEM_...
    virtual long PartState(int index) = 0;   // STATE_SYSTEM_... bits
    virtual RECT PartScreenRect(int index) = 0;
    virtual std::wstring PartShortcut(int) { return {}; }
    // Runs the part's default action (a button's click); false when it has none.
    virtual bool DoPartAction(int) { return false; }
    // The part with the keyboard focus, or -1; the first selected part, or -1.
    virtual int FocusedPart() { return -1; }
    virtual int SelectedPart() { return -1; }
};

// Owned by the control's owner for as long as the parts can answer. Accessible objects handed
// out before it goes answer "gone" from then on, as screen readers may keep them.
class TAccessibility {
public:
    explicit TAccessibility(IAccessibleParts& parts);
    ~TAccessibility();
    TAccessibility(const TAccessibility&) = delete;
    TAccessibility& operator=(const TAccessibility&) = delete;

    // The answer to WM_GETOBJECT sent to `window`: our object when the request is for
    // `objectId` (the client area, or OBJID_TITLEBAR for a title bar we draw), else 0, and
    // the window's own procedure answers.
    LRESULT Answer(HWND window, WPARAM wParam, LPARAM lParam, LONG objectId);
    // Tells screen readers that the focus moved to a part (-1: to the control itself).
    static void FocusMoved(HWND window, LONG objectId, int index);

    struct Link;

private:
    std::shared_ptr<Link> link_;
};

}  // namespace nesk
