// TMainForm: the main window and controller of the program. One class; its window procedure is
// one switch in MainForm.cpp, and its handlers live in one file per subsystem (MainForm*.cpp).
// Buttons, menu items and keys reach their handlers through the one command table
// (MainFormCommandTable.cpp); the list control is a TListView (ListView.cpp).
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ListView.h"
#include "chrome/win32/WindowPlacement.h"
#include "chrome/win32/DarkMenu.h"
#include "chrome/win32/EdgeStrip.h"
#include "chrome/win32/GlobalHotkey.h"
#include "chrome/win32/TitleBar.h"
#include "commands/TypeToFind.h"
#include "commands/win32/ShellIcons.h"
#include "exchange/win32/QivFormDropFiles.h"
#include "list/ItemList.h"
#include "list/ListSync.h"
#include "list/RecentHistory.h"
#include "list/RecoveryList.h"
#include "list/win32/FolderWatch.h"
#include "ole/win32/DropFileSource.h"
#include "ole/win32/DropURLSource.h"
#include "ole/win32/DropURLTarget.h"
#include "platform/FileSystem.h"
#include "platform/win32/Handles.h"
#include "shell/win32/ContextMenuEx.h"

namespace nesk {

struct StoredSettings;

// Posted by the watch of the list file's folder; the window looks at its list file then.
inline constexpr UINT kListFileChangedMessage = WM_APP + 0x4E;

// The command-line switch that starts a window on a new, empty list instead of the default one.
inline constexpr wchar_t kNewListSwitch[] = L"/New";

// A list could not be written into its own file, but its items are in its recovery list.
struct RecoveredSaveFailure {
    FileError error;
    std::wstring recoveryList;
};

class TMainForm {
public:
    // Creates the window and runs FormCreate; the window then shows itself or stays in the tray.
    // `argument` is the first command-line argument (absent when `hasArgument` is false).
    static TMainForm* Create(const std::wstring& argument, bool hasArgument, int showCommand);
    ~TMainForm();
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    HWND Handle() const { return hwnd_; }
    HWND ListBox() const { return listView_.Handle(); }

    // The item list. The window's list control mirrors it; selection lives in the control.
    std::vector<std::wstring> Items() const { return items_.Texts(); }
    void SetItems(std::vector<std::wstring> items);
    void SetItems(ItemList items);
    std::vector<int> SelectedIndices() const { return listView_.SelectedIndices(); }
    std::vector<std::wstring> SelectedTexts() const;

    // Operations the subsystems share: the list's file and history in MainFormList.cpp, the
    // settings in MainFormSettings.cpp, the icons and ListChanged in MainFormCommands.cpp.
    // ListChanged ends every change of the items: the rows' icons, then the save, then the extent.
    void ListChanged();
    void SaveList();
    void SaveNamedList();
    void AddRecent();
    bool CheckListFile(const std::wstring& path);
    void LoadSettings();
    void SaveSettings();
    void RebuildIcons();
    void ApplyListTrayIcon();
    void UpdateHorizontalExtent() { listView_.UpdateHorizontalExtent(); }
    void SetListFontSize(int points) { listView_.SetFontSize(points); }  // the row height follows
    int ListFontSize() const { return listView_.FontSize(); }
    void SetTitle(const std::wstring& title);
    std::wstring Title() const;

    // Keyboard shortcuts that must be seen before the focused control gets the message.
    bool PreTranslateMessage(MSG& message);

    // Runs the handler of a toolbar button or menu item; false for an id that is none of ours.
    bool RunCommand(int id);

    // Makes a checked named list file the current list (settings, title, items, history).
    void OpenListFile(const std::wstring& path);

    // ---- Following the list file (MainFormSync.cpp) ----
    // Something in the list file's folder changed: when the list file did, what it holds now is
    // taken in with this window's edits on top, the selection and scroll kept on their items.
    void ListFileChanged();
    // The list file could not be read at start-up (another program held it): it is left
    // untouched, the title says so, and a timer tries again until it can be read.
    bool ListUnread() const { return listUnread_; }
    void RetryUnreadList();

    // Handlers reachable from outside the window procedure (and from tests): closing in
    // MainForm.cpp, the file menu in MainFormFile.cpp, the tray button in MainFormTray.cpp.
    void FormCloseQuery();
    void TBCloseClick();
    void TBFileClick();       // the button face: the file menu below the button
    void TBFileArrowClick();  // the drop-down arrow: the file menu by itself
    void TitleBarPanelCustomButtons0Click();  // the title bar's extra button: to the tray

    // Geometry the file menu needs from the window's chrome.
    int TitleBarPanelHeight() const;
    RECT ToolbarButtonRect(int commandId) const;  // relative to the toolbar

    // ---- List commands (MainFormCommands.cpp; the shell's menu in MainFormShell.cpp) ----
    void TBOpenClick();
    void TBFolderClick();
    void TBAllSelectClick();
    void TBClearClick();
    void TBExistsClick();
    void TBPurgeClick();
    void TBCUtClick();
    void TBPasteClick();
    void TBRMenuClick();  // the shell's context menu (MainFormShell.cpp)
    // Keys of the list: Ctrl+C the selected files (and a single link's address), Ctrl+Shift+C
    // the selected texts, F5 every row's icon anew, F3 the next row found by name.
    void CopyFilesClick();
    void CopyTextsClick();
    void RereadIconsClick();
    void FindNextClick();
    const TIconRows& IconRows() const { return listView_.IconRows(); }
    int HorizontalExtent() const { return listView_.HorizontalExtent(); }

    // ---- Window chrome (MainFormChrome.cpp) ----
    void TBTopClick();
    bool TBTopDown() const;
    void SetTBTopDown(bool down);  // as settings apply it: the window follows at once
    // The window's DPI, and what a move to a screen of another DPI does (WM_DPICHANGED): every
    // size follows, and the window takes the rectangle the system suggests.
    int Dpi() const { return dpi_; }
    void FormDpiChanged(int dpi, const RECT& suggested);
    // The wheel over any part of the window: with Ctrl held, each notch zooms the list.
    void FormMouseWheel(int delta, bool ctrlHeld);
    HWND ToolBar() const { return toolBar_; }
    const TTitleBar& TitleBar() const { return titleBar_; }

    // Fields named as the rest of the program knows them.
    std::wstring MFile;
    std::wstring MBuffFile;
    std::wstring MTrayIconFile;
    // The invisible auxiliary lists: plain ordered string lists.
    std::vector<std::wstring> ListBoxRecent;
    std::vector<std::wstring> ListBoxBuff;
    std::vector<std::wstring> ListBoxURL;  // the last link drop: its address and its title
    std::vector<std::wstring> ListBoxClip;
    std::vector<std::wstring> ListBoxTrayIcon;

    // Drops and clipboard import (MainFormDrop.cpp). Both targets hand what they took as
    // arguments; points are in the list's client coordinates.
    std::unique_ptr<TQivFormDropFiles> QivFormDropFiles;  // the whole window is its target
    // Files dropped anywhere on the window, or on the list through its link drop target.
    void QivFormDropFilesDropFiles(const std::vector<std::wstring>& names, POINT point, TShiftState shift);
    // The list's link drop target; it also takes the file manager's drops onto the list.
    std::unique_ptr<TDropURLTarget> DropURLTarget;
    void DropURLTargetDrop(const std::string& url, const std::wstring& title, TShiftState shift, POINT point);
    // Writes the shortcut file for the link and inserts it at `index` (-1: the end).
    void CreateShortcutItem(const std::wstring& address, const std::wstring& title, int index);
    void TBClipClick();
    void ReadClipboardFiles();
    // The whole window's drop target: drops on the toolbar and the title bar, taken as drops
    // outside the list.
    std::unique_ptr<TDropURLTarget> WindowDropTarget;
    // Attachments, text or a picture, saved into files of our own that are inserted at `index`
    // (-1: the end), as a drop (`dropped`) or from the clipboard.
    void TakeInContent(TDropContent& content, int index, bool dropped);

    // What leaves the list (MainFormOutgoing.cpp). The sources keep what they carried last:
    // a drop that brings back the files of DropFileSource, or the address of DropURLSource,
    // is our own drag coming back and is ignored.
    std::unique_ptr<TDropFileSource> DropFileSource;
    std::unique_ptr<TDropURLSource> DropURLSource;
    std::unique_ptr<TContextMenuEx> ContextMenuEx;
    // (x, y) in the list's client coordinates.
    void ListBoxMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ListBoxMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void ListBoxMouseLeave();
    // A left press on the selection moved past the drag distance.
    void ListBoxDragOut();
    // One link drag of the Internet Shortcut file at `path`; returns when it has ended.
    void StartLinkDrag(const std::wstring& path);

private:
    // What leaves the list (MainFormOutgoing.cpp).
    void CreateDragSources();
    void SetDropTargetsEnabled(bool enabled);
    // ContextMenuEx's files: the selected items that exist; false when none does.
    bool TakeSelectionForMenu();
    // The drags of the selected texts: link drags, then the file drag, which the right button
    // starts only when it is still held after a wait.
    void DragOut(const std::vector<std::wstring>& selected, bool rightButton);
    void GiveDragPicture(IDataObject* data, const std::vector<std::wstring>& dragged);

    // Drops and clipboard import (MainFormDrop.cpp).
    void CreateDropTarget();
    void OpenDroppedListFile(const std::wstring& path);
    // Inserts files we saved ourselves at `index` (-1: the end), in their order.
    void InsertOwnFiles(const std::vector<std::wstring>& paths, int index);
    // The foreground window's title when it names where a drop came from: a window of another
    // program than this window; empty otherwise.
    std::wstring SourceWindowTitle() const;
    // A link taken in from the clipboard: named as a dropped one, inserted at `index`.
    void TakeInLink(const TURLDataFormat& link, int index, bool dropped);
    void TakeInClipboardContent(int row);

    TMainForm() = default;
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The one switch: every message the window answers, each to its handler below.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The window's life and the session (MainForm.cpp).
    LRESULT OnClose();
    LRESULT OnQueryEndSession();
    LRESULT OnEndSession(bool ending);
    LRESULT OnDestroy();
    // Owner-drawn menus and the list's rows (MainForm.cpp).
    LRESULT OnMeasureItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
    // The frame, the title bar, the toolbar, the layout and the wheel (MainFormChrome.cpp).
    LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint();
    LRESULT OnEraseBackground();
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize();
    LRESULT OnGetMinMaxInfo(LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheel(WPARAM wParam);  // also the wheel PreTranslateMessage takes from the list
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);  // what screen readers hear of the title bar
    // Toolbar buttons and menu items (MainFormCommandTable.cpp).
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    // The tray's registered messages (MainFormTray.cpp); they have no constant to switch on.
    static bool IsTrayMessage(UINT message);
    LRESULT OnTrayMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT OnTimer(WPARAM id);
    LRESULT OnListFileChanged();

    void FormCreate(const std::wstring& argument, bool hasArgument);
    void CreateControls();
    void LayoutControls();
    void ApplyFonts();
    struct StartupList {
        enum Source { None, Named, Default } source = None;
        ItemList items;
        FileStamp stamp;      // the list file's, taken before it was read
        bool unread = false;  // the list file is there but another program holds it
        std::exception_ptr error;         // reading the named list
        std::exception_ptr defaultError;  // reading the default list
    };
    StartupList ReadStartupList(const std::wstring& argument, bool hasArgument);
    void ShowStartupList(StartupList list, const std::wstring& argument, bool hasArgument);
    void ShowNotListFile(const std::wstring& path);
    void WriteDefaultListFile();
    // Runs `write` for the list `listName` whose own file is `listFile`; when it fails, the
    // items go to the list's recovery list. True when the own file was written. The first
    // failure of a list raises RecoveredSaveFailure; a failure with nowhere to put the items
    // raises FileError.
    bool WriteListOrRecover(const std::wstring& listFile, const std::wstring& listName,
                            const std::function<void()>& write);
    // The save of a list about to be replaced: a failure whose items are safe in a recovery
    // list is handed back to be reported once the command is done, instead of stopping it.
    std::exception_ptr SaveOutgoingList(bool named);
    ListRecovery recovery_;
    // The items into the recovery list of `listFile`, which the history then names.
    ListRecovery::Outcome RecoverItems(const std::wstring& listFile, const std::wstring& listName);

    // Following the list file (MainFormSync.cpp).
    std::wstring ListPath() const;  // the file the list is saved to
    std::wstring PlainTitle() const;
    static FileStamp StampOf(const std::wstring& path);
    // `content` is what the window read from `path` (whose stamp was taken before reading).
    void RememberListFile(const std::wstring& path, const FileStamp& stamp, const ItemList& content);
    // Before a save to `path`: what another process wrote there since is taken in first.
    void CatchUpBeforeSave(const std::wstring& path, bool named);
    void ListWritten(const std::wstring& path);
    void ShowTakenIn(TakenIn taken);
    void WaitForUnreadList();
    // True when the unread list file has been read now (and taken in); false while it is held.
    bool ReadUnreadList();
    // While the list file is unread, the items the user adds are kept in its recovery list.
    void KeepUnreadListItems();
    // Before a save to the list file: false while it is still unread (nothing may be written).
    bool ListFileReadable();
    void StopWaitingForList();
    void FollowListFolder();
    std::wstring basePath_;  // the file base_ came from; a save elsewhere writes as it is
    ItemList base_;
    FileStamp baseStamp_;
    bool listUnread_ = false;
    TFolderWatch listWatch_;
    // This window's changes of the history, until they are in the history file.
    std::vector<RecentChange> recentJournal_;
    void NoteRecent(RecentChange::Kind kind, const std::wstring& path);
    void WriteRecentFile();
    void CreateChrome();
    void ShowAtStart(int showCommand);
    void FormDestroy();
    // The command of a key pressed in the list (with Ctrl or without, and with Shift or
    // without), or 0.
    static int ListKeyCommand(unsigned key, bool ctrl, bool shift);

    // ---- List commands (MainFormCommands.cpp) ----
    void CreateListView();
    UniqueWindow ShowProbeProgress();
    std::vector<std::wstring> TextsOfRows(const std::vector<int>& rows) const;
    // Dispatches the paint messages waiting now, so a window busy in a handler stays painted.
    static void LetPaintsThrough();
    static void WaitPainted(DWORD milliseconds);
    void ListBoxKeyDown(WPARAM key);
    void ListBoxKeyPress(wchar_t ch);
    void ListBoxDblClick();
    TTypeToFind typeToFind_;

    // ---- Window chrome (MainFormChrome.cpp) ----
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void RunTitleButton(TitlePart part);
    void CreateToolbar();
    int Px(int pixelsAt96) const { return ScaleForDpi(pixelsAt96, dpi_); }
    int dpi_ = kDefaultDpi;
    TTitleBar titleBar_;
    HWND toolBar_ = nullptr;
    UniqueImageList toolbarImages_;
    // The toolbar's pictures, drawn on a thread of their own while the window comes up.
    class PictureThread {
    public:
        explicit PictureThread(int size);
        ~PictureThread();
        PictureThread(const PictureThread&) = delete;
        PictureThread& operator=(const PictureThread&) = delete;
        // The pictures of that size once; empty when they were drawn at another size or could
        // not be, or were taken before.
        UniqueImageList Take(int size);

    private:
        static DWORD WINAPI Run(void* self);
        int size_;
        UniqueHandle thread_;
        UniqueImageList images_;
        std::exception_ptr error_;
    };
    std::unique_ptr<PictureThread> toolbarPictures_;
    UniqueWindow toolbarTips_;
    UniqueFont toolbarFont_;
    int wheelRemainder_ = 0;

    HWND hwnd_ = nullptr;
    ItemList items_;
    TListView listView_{items_};  // the rows of items_; changes of the items go through it
    bool sessionSaved_ = false;

    // Settings, file menu and tray: MainFormSettings.cpp, MainFormFile.cpp, MainFormTray.cpp.
public:
    void PPFilePopup();  // runs before the file menu opens
    void PPOpenClick();
    void PPSaveClick();
    void PPDefaultClick();
    void PPRecentClick(int tag);  // 0-9 this window, 10-19 a new window
    void PPOpenExeClick();
    void PPOpenDefaultClick();
    void PPNewClick();
    void PPMinClick();
    void PPTrayIconClick(int tag);
    void TrayIconClick();
    HMENU FileMenu();  // PPFile, built on first use
    bool PPMinChecked();
    void SetPPMinChecked(bool checked);
    bool IsMaximized() const;  // also before a window that starts maximized is first shown
    bool TrayIconVisible() const { return trayIconVisible_; }
    int TrayPicture() const { return trayPicture_; }
    HICON TrayIconPicture() const { return trayIcon_.get(); }

private:
    void BuildFileMenu();
    void UpdateMenuPictures();  // the tray pictures of the menu at the window's DPI
    void ShowFileMenuAt(int x, int y);
    void MakeListCurrent(const std::wstring& listFile, const std::wstring& title,
                         std::vector<std::wstring>* items);
    void ApplyStoredGeometry(const StoredSettings& stored);
    void LoadRecent();
    void SetTrayPicture(int picture);
    void MarkTrayPicture(HMENU menu, int picture);
    void ShowTrayIcon();
    void HideTrayIcon();
    bool NotifyTray(DWORD action);
    void ShowFromHidden();
    UniqueBitmap trayMenuBitmaps_[4];
    UniqueHmenu fileMenu_;
    TDarkMenu darkMenu_;
    HMENU recentMenu_ = nullptr;     // owned by fileMenu_
    HMENU recentExeMenu_ = nullptr;  // owned by fileMenu_
    HMENU trayMenu_ = nullptr;       // owned by fileMenu_
    UniqueHicon trayIcon_;
    int trayPicture_ = 0;
    bool trayIconVisible_ = false;
    bool trayButtonDown_ = false;
    bool maximizeWhenShown_ = false;
    bool startInTray_ = false;  // the menu's check until the file menu is built
    TDragSnapping dragSnapping_;

    // Keeping the window at hand: the global hotkey, the drag strip at the screen's right
    // edge while the window is in the tray, and the start with Windows (MainFormAtHand.cpp).
public:
    void PPEdgeStripClick();
    void PPStartupClick();
    const GlobalHotkey* AtHandHotkey() const { return hotkey_.get(); }
    const EdgeStrip* AtHandStrip() const { return edgeStrip_.get(); }
    bool EdgeStripChecked() const;
    bool StartupChecked() const;
    static constexpr int kHotkeyId = 1;

private:
    void CreateAtHand();
    void DestroyAtHand();
    void AppendAtHandItems(HMENU menu);
    void UpdateAtHandItems(HMENU menu);
    LRESULT OnHotkey(WPARAM id);
    void CreateEdgeStrip();
    void EnteredTray();  // the window went into the tray
    void LeftTray();     // and came out of it, by any means
    void StripDragEntered();
    void StripDropped(IDataObject* data, DWORD keyState, DWORD& effect);
    void StripDragEnded();
    void StayOut();
    std::unique_ptr<GlobalHotkey> hotkey_;
    UniqueHandle hotkeyClaim_;  // the session's claim that the first window holds the key
    std::unique_ptr<EdgeStrip> edgeStrip_;
    bool outByStrip_ = false;         // shown beside the edge by a drag that is still going on
    bool droppedSinceStrip_ = false;  // the list took a drop since that drag came onto the strip
    // Where the hotkey took the window from, so that pressing it again puts it back there.
    enum class HotkeyOrigin { None, Tray, Minimized, Behind } hotkeyOrigin_ = HotkeyOrigin::None;
    HWND hotkeyPrevious_ = nullptr;  // the window in front when the key brought ours from behind
};

}  // namespace nesk
