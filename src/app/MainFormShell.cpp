// TMainForm: the shell's context menu for the selected items.
#include "app/MainForm.h"

#include "exchange/OutgoingDrag.h"
#include "platform/Probes.h"

namespace nesk {

bool TMainForm::TakeSelectionForMenu()
{
    OutgoingProbes probes{[](const std::wstring& path) { return ProbeFile(path); },
                          [](const std::wstring& path) { return ProbeFolder(path); }};
    ContextMenuEx->Files = ContextMenuFiles(SelectedTexts(), probes);
    return !ContextMenuEx->Files.empty();
}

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
    RedrawWindow(listBox_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ScreenToClient(hwnd_, &cursor);
    ContextMenuEx->DoMenuEx(hwnd_, cursor.x, cursor.y);
}

}  // namespace nesk
