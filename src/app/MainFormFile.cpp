// TMainForm: the file menu — named lists, the default list, the recent history, further windows.
#include "app/MainForm.h"

#include <commdlg.h>
#include <shellapi.h>

#include "app/DataFolder.h"
#include "chrome/CommandIds.h"
#include "chrome/TrayIconFile.h"
#include "chrome/win32/Pictures.h"
#include "chrome/win32/Texts.h"
#include "list/ListFile.h"
#include "list/RecentHistory.h"
#include "list/TextFile.h"
#include "platform/Probes.h"
#include "platform/Services.h"
#include "resource.h"

namespace nesk {
namespace {

// The pattern after the filter's name (from the string table), and the empty entry that ends the list.
const std::wstring kDialogPattern(L"\0*.Nesk.log\0", 12);
// The default extension the dialog appends to a typed name that has none; with
// OFN_EXTENSIONDIFFERENT it also lets the dialog report a name that ends otherwise.
constexpr wchar_t kDialogDefaultExtension[] = L"Nesk.log";

// Room for any path the file system allows, so no choice is ever cut.
constexpr DWORD kDialogBufferLength = 32768;

// Wraps the text in double quotes so the shell takes a path with spaces as one argument.
std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

// The shell folder "Personal" (Documents) followed by "\"; empty when the key is missing.
std::wstring GetDocumentsFolder()
{
    // A key missing or unreadable returns an empty string; a key that opens but lacks a string
    // value "Personal" still yields just "\".
    HKEY opened;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                      0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return std::wstring();
    UniqueRegKey key(opened);
    std::wstring folder;
    DWORD type = 0;
    DWORD size = 0;
    // The first query only asks for the size in bytes, so the buffer can be made big enough before
    // the value is read.
    if (RegQueryValueExW(key.get(), L"Personal", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // One character more than the size holds, since a registry string need not end in a zero;
        // the wcsnlen below trims at the first zero or at the buffer's end.
        std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key.get(), L"Personal", nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size) ==
            ERROR_SUCCESS) {
            value.resize(wcsnlen(value.c_str(), value.size()));
            folder = value;
        }
    }
    return folder + L"\\";
}

// The open or save dialog; false when the user cancels.
bool ChooseListFile(HWND owner, bool save, const std::wstring& proposed, std::wstring* chosen)
{
    // The dialog writes the chosen path into this buffer, so it must be writable and as long as
    // nMaxFile says.
    std::wstring buffer(kDialogBufferLength, L'\0');
    // The proposed name goes in only if at least one zero is left after it; a longer one leaves
    // the field empty.
    if (proposed.size() < kDialogBufferLength)
        buffer.replace(0, proposed.size(), proposed);
    std::wstring initialFolder = GetDocumentsFolder();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    std::wstring filter = Text(IDS_FILTER_LISTS) + kDialogPattern;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = kDialogBufferLength;
    dialog.lpstrInitialDir = initialFolder.c_str();
    dialog.lpstrDefExt = kDialogDefaultExtension;
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT | OFN_ENABLESIZING;
    // Only the open dialog insists that the folder and file already exist; saving may name a new
    // file.
    if (!save)
        dialog.Flags |= OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    BOOL confirmed = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!confirmed)
        return false;
    *chosen = buffer.c_str();
    return true;
}

// Starts the program's own executable; every text goes to the shell whole, whatever its length.
void ExecuteFile(HWND owner, const std::wstring& file, const std::wstring& parameters, const std::wstring& directory,
                 int showCommand)
{
    // Empty parameters become a null pointer, so the shell gets no argument at all rather than an
    // empty one.
    ShellExecuteW(owner, nullptr, file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                  directory.c_str(), showCommand);
}

// Starts another copy of the running program from its own folder, with the given command-line
// switches or quoted list file.
void StartNewWindow(HWND owner, const std::wstring& parameters)
{
    std::wstring program = Fs().ExecutablePath();
    ExecuteFile(owner, program, parameters, Quoted(FolderOfPath(program)), SW_SHOWNORMAL);
}

void ClearMenu(HMENU menu)
{
    // Deletes position 0 until nothing is left, since each deletion shifts the remaining items up.
    while (GetMenuItemCount(menu) > 0)
        DeleteMenu(menu, 0, MF_BYPOSITION);
}

}  // namespace

// Built on first use, so every caller that touches the file menu goes through here rather than
// fileMenu_ directly.
HMENU TMainForm::FileMenu()
{
    if (!fileMenu_)
        BuildFileMenu();
    return fileMenu_.get();
}

void TMainForm::BuildFileMenu()
{
    fileMenu_.reset(CreatePopupMenu());
    HMENU menu = fileMenu_.get();
    // The three submenus are appended as popups below, so they belong to the file menu from then
    // on.
    recentMenu_ = CreatePopupMenu();
    recentExeMenu_ = CreatePopupMenu();
    trayMenu_ = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, ID_PPOPEN, Text(IDS_PP_OPEN).c_str());
    AppendMenuW(menu, MF_STRING, ID_PPSAVE, Text(IDS_PP_SAVE).c_str());
    AppendMenuW(menu, MF_STRING, ID_PPDEFAULT, Text(IDS_PP_DEFAULT).c_str());
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recentMenu_), Text(IDS_PP_RECENT).c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, ID_PPOPENEXE, Text(IDS_PP_OPENEXE).c_str());
    AppendMenuW(menu, MF_STRING, ID_PPOPENDEFAULT, Text(IDS_PP_OPENDEFAULT).c_str());
    AppendMenuW(menu, MF_STRING, ID_PPNEW, Text(IDS_PP_NEW).c_str());
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recentExeMenu_), Text(IDS_PP_RECENTEXE).c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, ID_PPMIN, Text(IDS_PP_MIN).c_str());
    // The check mark starts from startInTray_; once the menu exists, PPMinChecked reads the mark
    // instead of the field.
    CheckMenuItem(menu, ID_PPMIN, MF_BYCOMMAND | (startInTray_ ? MF_CHECKED : MF_UNCHECKED));
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(trayMenu_), Text(IDS_PP_TRAYICON).c_str());
    AppendAtHandItems(menu);  // last: every item above keeps its place

    // Each tray picture becomes a radio item that shows only a bitmap, with command ID_PPTRAYICON0
    // + i and inserted at position i.
    for (int i = 0; i < kTrayPictureCount; ++i) {
        trayMenuBitmaps_[i].reset(CreateTrayMenuBitmap(i, Px(32)));
        wchar_t empty[] = L"";
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_BITMAP;
        item.fType = MFT_RADIOCHECK;
        item.wID = ID_PPTRAYICON0 + i;
        item.dwTypeData = empty;
        item.hbmpItem = trayMenuBitmaps_[i].get();
        InsertMenuItemW(trayMenu_, static_cast<UINT>(i), TRUE, &item);
    }
    // Radio-marks the picture now in use.
    MarkTrayPicture(menu, trayPicture_);
}

void TMainForm::UpdateMenuPictures()
{
    if (!fileMenu_)
        return;
    for (int i = 0; i < kTrayPictureCount; ++i) {
        // The old bitmap is kept alive until the menu item points at the new one, so the menu
        // never refers to a destroyed bitmap.
        UniqueBitmap previous = std::move(trayMenuBitmaps_[i]);
        trayMenuBitmaps_[i].reset(CreateTrayMenuBitmap(i, Px(32)));
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_BITMAP;
        item.hbmpItem = trayMenuBitmaps_[i].get();
        SetMenuItemInfoW(trayMenu_, ID_PPTRAYICON0 + i, FALSE, &item);
    }
}

void TMainForm::PPFilePopup()
{
    HMENU menu = FileMenu();
    // Switching to the default list makes sense only while a named list is open.
    EnableMenuItem(menu, ID_PPDEFAULT, MF_BYCOMMAND | (MFile.empty() ? MF_GRAYED : MF_ENABLED));
    // Both history submenus are refilled on every opening so they match the history as it is now.
    ClearMenu(recentMenu_);
    ClearMenu(recentExeMenu_);
    std::vector<std::wstring> entries = RecentMenuEntries(ListBoxRecent);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::wstring caption = MenuCaption(entries[i]);
        AppendMenuW(recentMenu_, MF_STRING, ID_PPRECENT0 + i, caption.c_str());
        // The same entry gets a second command offset by kRecentShown; PPRecentClick reads a tag
        // below kRecentShown as open here and one at or above it as open in a new window.
        AppendMenuW(recentExeMenu_, MF_STRING, ID_PPRECENT0 + kRecentShown + i, caption.c_str());
    }
    UpdateAtHandItems(menu);
    darkMenu_.Apply(menu, dpi_);
}

void TMainForm::ShowFileMenuAt(int x, int y)
{
    PPFilePopup();
    TrackPopupMenuEx(FileMenu(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, x, y, hwnd_, nullptr);
}

void TMainForm::TBFileClick()
{
    RECT window;
    GetWindowRect(hwnd_, &window);
    RECT button = ToolbarButtonRect(ID_TBFILE);
    // The button's corner is offset by the window's screen origin and by the title bar panel's
    // height, so the menu opens at the button's lower right.
    ShowFileMenuAt(window.left + button.right, window.top + button.bottom + TitleBarPanelHeight());
}

void TMainForm::TBFileArrowClick()
{
    // Below the button, as a drop-down menu opens.
    RECT button = ToolbarButtonRect(ID_TBFILE);
    POINT corner{button.left, button.bottom};
    if (HWND toolbar = GetDlgItem(hwnd_, IDC_TOOLBAR)) {
        // Maps the button's lower left from toolbar coordinates to the screen.
        MapWindowPoints(toolbar, nullptr, &corner, 1);
    } else {
        RECT window;
        GetWindowRect(hwnd_, &window);
        corner = POINT{window.left + button.left, window.top + button.bottom + TitleBarPanelHeight()};
    }
    ShowFileMenuAt(corner.x, corner.y);
}

void TMainForm::MakeListCurrent(const std::wstring& listFile, const std::wstring& title,
                                std::vector<std::wstring>* items)
{
    // MFile and the title are set before LoadSettings, which reads the settings of the list now
    // current.
    MFile = listFile;
    SetTitle(title);
    if (items)
        SetItems(std::move(*items));
    // The icons are rebuilt on both paths, and a failure in LoadSettings still reaches the caller.
    try {
        LoadSettings();
    } catch (...) {
        // The icons must match the rows whatever else went wrong.
        RebuildIcons();
        throw;
    }
    RebuildIcons();
}

void TMainForm::PPOpenClick()
{
    // A failed save of the outgoing list is held and raised only after the new list is open, so it
    // cannot stop the switch.
    std::exception_ptr outgoingFailure = SaveOutgoingList(false);
    std::wstring chosen;
    if (ChooseListFile(hwnd_, false, std::wstring(), &chosen) && CheckListFile(chosen))
        OpenListFile(chosen);
    if (outgoingFailure)
        std::rethrow_exception(outgoingFailure);
}

void TMainForm::PPSaveClick()
{
    std::wstring chosen;
    if (!ChooseListFile(hwnd_, true, MFile, &chosen))
        return;
    // The user chose a new home for the items: a list file still waited for is no longer theirs.
    StopWaitingForList();
    // The items now live in the chosen file; AddRecent comes last so the history records the new
    // name.
    basePath_.clear();
    MFile = chosen;
    SaveNamedList();
    SetTitle(ListWindowTitle(MFile));
    SaveSettings();
    AddRecent();
}

void TMainForm::PPDefaultClick()
{
    if (MFile.empty())
        return;
    std::exception_ptr outgoingFailure = SaveOutgoingList(true);
    // Read before the switch: a default list that another program holds leaves this window on
    // its named list, rather than letting the named list's items overwrite the default list.
    std::wstring defaultList = DataFolder() + kDefaultListName;
    // The stamp is taken before reading, and RememberListFile keeps it with the items this window
    // now holds.
    FileStamp stamp = StampOf(defaultList);
    if (ProbeFile(defaultList)) {
        std::vector<std::wstring> items = LoadDefaultListItems(defaultList);
        MakeListCurrent(std::wstring(), kProgramTitle, &items);
        RememberListFile(defaultList, stamp, items_);
    } else {
        // The named list's items become the default list's: all of them are this window's.
        MakeListCurrent(std::wstring(), kProgramTitle, nullptr);
        RememberListFile(defaultList, stamp, ItemList());
    }
    if (outgoingFailure)
        std::rethrow_exception(outgoingFailure);
}

void TMainForm::PPRecentClick(int tag)
{
    bool here = tag < static_cast<int>(kRecentShown);
    // For example, tag kRecentShown + 2 means entry 2 opened in a new window; tag 2 means entry 2
    // opened here.
    size_t index = static_cast<size_t>(here ? tag : tag - static_cast<int>(kRecentShown));
    // Negative tags, tags past the menu's range and entries the history no longer has are ignored.
    if (tag < 0 || tag >= kRecentMenuTags || index >= ListBoxRecent.size())
        return;
    // An entry whose file is gone opens nothing.
    std::wstring entry = ListBoxRecent[index];  // a copy: opening reloads the history
    if (!ProbeFile(entry))
        return;
    if (!here) {
        StartNewWindow(hwnd_, Quoted(entry));
        return;
    }
    std::exception_ptr outgoingFailure = SaveOutgoingList(false);
    if (CheckListFile(entry))
        OpenListFile(entry);
    if (outgoingFailure)
        std::rethrow_exception(outgoingFailure);
}

void TMainForm::PPOpenExeClick()
{
    std::wstring chosen;
    if (ChooseListFile(hwnd_, false, std::wstring(), &chosen))
        StartNewWindow(hwnd_, Quoted(chosen));
}

void TMainForm::PPOpenDefaultClick()
{
    StartNewWindow(hwnd_, std::wstring());
}

void TMainForm::PPNewClick()
{
    StartNewWindow(hwnd_, kNewListSwitch);
}

bool TMainForm::PPMinChecked()
{
    // Before the menu exists the field is the only record of the setting.
    if (!fileMenu_)
        return startInTray_;
    return (GetMenuState(fileMenu_.get(), ID_PPMIN, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void TMainForm::SetPPMinChecked(bool checked)
{
    startInTray_ = checked;
    if (fileMenu_)
        CheckMenuItem(fileMenu_.get(), ID_PPMIN, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void TMainForm::PPMinClick()
{
    // Flips the mark on the menu, which FileMenu builds first if needed, so PPMinChecked then
    // reads the new state.
    CheckMenuItem(FileMenu(), ID_PPMIN, MF_BYCOMMAND | (PPMinChecked() ? MF_UNCHECKED : MF_CHECKED));
}

}  // namespace nesk
