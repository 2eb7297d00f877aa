// Resource identifiers shared by the .rc files and the code that loads them.
#pragma once

#define IDI_NESK 1

// Texts of the interface, one string table block per language in Texts.rc. The numbers run
// without a gap from IDS_FIRST to IDS_LAST; a new text takes the next one and moves IDS_LAST.
#define IDS_FIRST 100
// Toolbar hints.
#define IDS_TB_OPEN 100
#define IDS_TB_CLIP 101
#define IDS_TB_ALLSELECT 102
#define IDS_TB_CLEAR 103
#define IDS_TB_EXISTS 104
#define IDS_TB_PURGE 105
#define IDS_TB_CUT 106
#define IDS_TB_PASTE 107
#define IDS_TB_RMENU 108
#define IDS_TB_FOLDER 109
#define IDS_TB_FILE 110
#define IDS_TB_TOP 111
#define IDS_TB_CLOSE 112
// Hints of the title bar's buttons.
#define IDS_TITLE_TRAY 113
#define IDS_TITLE_MINIMIZE 114
#define IDS_TITLE_MAXIMIZE 115
#define IDS_TITLE_RESTORE 116
#define IDS_TITLE_CLOSE 117
// The file menu.
#define IDS_PP_OPEN 118
#define IDS_PP_SAVE 119
#define IDS_PP_DEFAULT 120
#define IDS_PP_RECENT 121
#define IDS_PP_OPENEXE 122
#define IDS_PP_OPENDEFAULT 123
#define IDS_PP_NEW 124
#define IDS_PP_RECENTEXE 125
#define IDS_PP_MIN 126
#define IDS_PP_TRAYICON 127
// The file dialogs' filter name.
#define IDS_FILTER_LISTS 128
// Messages: %1 stands for the path.
#define IDS_NOT_LIST_FILE 129
#define IDS_LAUNCH_FAILED 130
#define IDS_ERROR_CAPTION 131
// Added to the title while the list file is held by another program and not read yet.
#define IDS_LIST_UNREAD 132
// The file menu's switches that keep the window at hand.
#define IDS_PP_EDGESTRIP 133
#define IDS_PP_STARTUP 134
#define IDS_LAST 134
