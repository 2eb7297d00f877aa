// List files: the default list and named lists with their header line, and the recent history.
#pragma once

#include <string>
#include <vector>

#include "list/ItemList.h"

namespace nesk {

// The program's title: the main window's with the default list, the message boxes' caption.
inline const std::wstring kProgramTitle = L"Nesk";
inline const std::wstring kHeaderLine = L"### Nesk ###";
inline const std::wstring kDefaultListName = L"Nesk.lst";
inline const std::wstring kRecentFileName = L"Recent.lst";
inline const std::wstring kBuffFileName = L"BuffFile.tmp";
inline const std::wstring kTrayIconFileName = L"TrayIcon.lst";

// Items of a named list file: read by the byte-order mark; a first line equal to the header
// line is dropped. Throws FileError.
std::vector<std::wstring> LoadNamedListItems(const std::wstring& path);
// Items of the default list: read by the byte-order mark, nothing dropped. Throws FileError.
std::vector<std::wstring> LoadDefaultListItems(const std::wstring& path);

// The same items from a list file's bytes already read, into the compact list: UTF-16LE with
// its mark (the program's own form) is taken line by line without a string per item.
ItemList ListItemsFromBytes(const std::vector<uint8_t>& bytes, bool named);
// What IsListFile answers, for bytes already read.
bool IsListFileBytes(const std::vector<uint8_t>& bytes);
// Whether what another program left in the current list file is taken in as the list. A named
// list without its header line was replaced by something that is no list: the window keeps its
// items and the next save writes them back. A file of no bytes at all is being written in place
// right now (every list this program writes holds at least the byte-order mark); its next
// change brings the content.
bool ShouldTakeIn(const std::vector<uint8_t>& bytes, bool named);

// UTF-16LE with mark, CR LF after every line. The named form puts the header line first.
void WriteDefaultList(const std::wstring& path, const std::vector<std::wstring>& items);
void WriteNamedList(const std::wstring& path, const std::vector<std::wstring>& items);
// The same bytes, straight from the compact list (no string per item on the way).
void WriteDefaultListItems(const std::wstring& path, const ItemList& items);
void WriteNamedListItems(const std::wstring& path, const ItemList& items);

// The first line of the file read as UTF-16LE equals the header line exactly.
bool IsListFile(const std::wstring& path);
// The text of the refusal message for a path that is not a list file: the message of the
// interface's language, its first "%1" replaced by the path (a "%1" in the path stays as it is).
inline const std::wstring kPathPlaceholder = L"%1";
std::wstring NotListFileMessage(const std::wstring& pattern, const std::wstring& path);

// The program's title, " - " and the file name without its last 9 characters (the length of
// ".Nesk.log").
std::wstring ListWindowTitle(const std::wstring& listPath);

// Removes an entry equal to `path` ignoring letter case, then puts `path` at the top.
void AddRecentEntry(std::vector<std::wstring>& recent, const std::wstring& path);

}  // namespace nesk
