// What the program's own pictures show: the toolbar's buttons and the tray drawing, drawn
// as pixels at any size (each size is drawn anew, never stretched).
#pragma once

#include <cstdint>
#include <vector>

namespace nesk {

// Picture numbers of the toolbar image list.
namespace ToolbarPicture {
inline constexpr int Open = 0;               // an item launched out of its box
inline constexpr int SelectAll = 1;          // rows, every one ticked
inline constexpr int RemoveSelected = 2;     // the selected row with the red remove badge
inline constexpr int RemoveMissing = 3;      // a dashed sheet with a question mark, red badge
inline constexpr int Cut = 4;                // scissors
inline constexpr int Paste = 5;              // clipboard with a sheet
inline constexpr int PasteFiles = 6;         // clipboard with a folder
inline constexpr int ContextMenu = 7;        // a menu panel and the mouse pointer
inline constexpr int FileMenu = 8;           // a list sheet with a disk
inline constexpr int Quit = 9;               // power symbol
inline constexpr int StayOnTop = 10;         // pin
inline constexpr int OpenFolder = 11;        // open folder with an up arrow
inline constexpr int RemoveDuplicates = 12;  // two sheets, the front one with the red badge
inline constexpr int Count = 13;
}  // namespace ToolbarPicture

// Tray pictures: one drawing (books on a shelf) in four colours.
namespace TrayPicture {
inline constexpr int SkyBlue = 0;
inline constexpr int SeaGreen = 1;
inline constexpr int Magenta = 2;
inline constexpr int Violet = 3;
inline constexpr int Count = 4;
}  // namespace TrayPicture

// Toolbar picture `picture` (0 .. ToolbarPicture::Count - 1) at `size` x `size` pixels: top-down
// BGRA with straight alpha.
std::vector<uint32_t> ToolbarPixels(int picture, int size);

// The tray drawing in colour `picture` at `size` x `size` pixels, top-down BGRA, premultiplied or
// with straight alpha. A number outside 0..3 draws picture 0, so a damaged tray icon file still
// shows a picture.
std::vector<uint32_t> TrayPixels(int picture, int size, bool premultiplied);

}  // namespace nesk
