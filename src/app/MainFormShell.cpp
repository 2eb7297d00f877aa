// TMainForm: the shell's context menu for the selected items.
#include "app/MainForm.h"

namespace nesk {

void TMainForm::TBRMenuClick()
{
    if (items_.empty() || SelectedIndices().empty())
        return;
    if (!TakeSelectionForMenu())
        return;
    // At the mouse cursor, which is on the button when it was clicked and wherever the user
    // points when Ctrl+Menu was pressed.
    POINT cursor{};
    GetCursorPos(&cursor);
    RedrawWindow(ListBox(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ScreenToClient(hwnd_, &cursor);
    ContextMenuEx->DoMenuEx(hwnd_, cursor.x, cursor.y);
}

}  // namespace nesk
