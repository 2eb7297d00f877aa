// TMainForm: the one table from toolbar buttons, menu items and keys to their handlers. The
// Alt letters of the toolbar's captions reach it as the buttons' own commands.
#include "app/MainForm.h"

#include <span>

#include "chrome/CommandIds.h"
#include "chrome/TrayIconFile.h"
#include "list/RecentHistory.h"

namespace nesk {
namespace {

struct Command {
    int id;
    void (TMainForm::*click)();
};

constexpr Command kCommands[] = {
    // The toolbar, first row.
    {ID_TBOPEN, &TMainForm::TBOpenClick},
    {ID_TBCLIP, &TMainForm::TBClipClick},
    {ID_TBALLSELECT, &TMainForm::TBAllSelectClick},
    {ID_TBCLEAR, &TMainForm::TBClearClick},
    {ID_TBEXISTS, &TMainForm::TBExistsClick},
    {ID_TBPURGE, &TMainForm::TBPurgeClick},
    {ID_TBCUT, &TMainForm::TBCUtClick},
    {ID_TBPASTE, &TMainForm::TBPasteClick},
    // The toolbar, second row.
    {ID_TBRMENU, &TMainForm::TBRMenuClick},
    {ID_TBFOLDER, &TMainForm::TBFolderClick},
    {ID_TBFILE, &TMainForm::TBFileClick},
    {ID_TBTOP, &TMainForm::TBTopClick},
    {ID_TBCLOSE, &TMainForm::TBCloseClick},
    // The file menu.
    {ID_PPOPEN, &TMainForm::PPOpenClick},
    {ID_PPSAVE, &TMainForm::PPSaveClick},
    {ID_PPDEFAULT, &TMainForm::PPDefaultClick},
    {ID_PPOPENEXE, &TMainForm::PPOpenExeClick},
    {ID_PPOPENDEFAULT, &TMainForm::PPOpenDefaultClick},
    {ID_PPNEW, &TMainForm::PPNewClick},
    {ID_PPMIN, &TMainForm::PPMinClick},
    // Keys of the list.
    {ID_COPYFILES, &TMainForm::CopyFilesClick},
    {ID_COPYTEXTS, &TMainForm::CopyTextsClick},
    {ID_REREADICONS, &TMainForm::RereadIconsClick},
    {ID_FINDNEXT, &TMainForm::FindNextClick},
    {ID_PPEDGESTRIP, &TMainForm::PPEdgeStripClick},
    {ID_PPSTARTUP, &TMainForm::PPStartupClick},
};

// Menu items that come in numbered families; the handler tells them apart by their tag.
struct TaggedCommands {
    int first;
    int count;
    void (TMainForm::*click)(int tag);
};

constexpr TaggedCommands kTaggedCommands[] = {
    {ID_PPRECENT0, kRecentMenuTags, &TMainForm::PPRecentClick},
    {ID_PPTRAYICON0, kTrayPictureCount, &TMainForm::PPTrayIconClick},
};

// Keys of the list pressed with Ctrl, and the command each one runs, without and with Shift.
struct KeyCommand {
    unsigned key;
    int id;
    int idWithShift;
};

constexpr KeyCommand kListCtrlKeys[] = {
    {'A', ID_TBALLSELECT, ID_TBALLSELECT},
    {'X', ID_TBCUT, ID_TBCUT},
    {'V', ID_TBPASTE, ID_TBPASTE},
    {'C', ID_COPYFILES, ID_COPYTEXTS},
};

// Keys of the list pressed without Ctrl.
constexpr KeyCommand kListKeys[] = {
    {VK_DELETE, ID_TBCLEAR, ID_TBCLEAR},
    {VK_F5, ID_REREADICONS, ID_REREADICONS},
    {VK_F3, ID_FINDNEXT, ID_FINDNEXT},
};

}  // namespace

bool TMainForm::RunCommand(int id)
{
    for (const auto& command : kCommands) {
        if (command.id == id) {
            (this->*command.click)();
            return true;
        }
    }
    for (const auto& family : kTaggedCommands) {
        if (id >= family.first && id < family.first + family.count) {
            (this->*family.click)(id - family.first);
            return true;
        }
    }
    return false;
}

LRESULT TMainForm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (RunCommand(LOWORD(wParam)))
        return 0;
    return DefWindowProcW(hwnd_, WM_COMMAND, wParam, lParam);
}

int TMainForm::ListKeyCommand(unsigned key, bool ctrl, bool shift)
{
    for (const auto& binding : ctrl ? std::span<const KeyCommand>(kListCtrlKeys) : std::span<const KeyCommand>(kListKeys))
        if (binding.key == key)
            return shift ? binding.idWithShift : binding.id;
    return 0;
}

}  // namespace nesk
