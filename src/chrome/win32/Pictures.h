// The pictures the program draws itself as Windows objects: toolbar buttons, tray pictures and
// their menu pictures.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "chrome/PictureDrawings.h"

namespace nesk {

// `size` x `size` (32 at 96 DPI; each size is drawn, never stretched), ILC_COLOR32 with
// straight alpha, ToolbarPicture::Count pictures. Caller destroys it.
HIMAGELIST CreateToolbarImageList(int size = 32);

// 16 x 16, ILC_COLOR32 with straight alpha, TrayPicture::Count pictures. Caller destroys it.
HIMAGELIST CreateTrayImageList();

// The tray drawing at `size` x `size` (32 at 96 DPI) as a 32-bit premultiplied-alpha DIB
// section, the form a menu item (MENUITEMINFO::hbmpItem) blends onto its background. A picture
// number outside 0..3 draws picture 0, so a damaged tray icon file still shows a picture.
// Caller deletes it.
HBITMAP CreateTrayMenuBitmap(int picture, int size = 32);

// The tray drawing as an icon for the notification area; 16 x 16 unless the caller asks for the
// size of the current DPI (SM_CXSMICON). Out-of-range numbers draw picture 0. Caller destroys it.
HICON CreateTrayIcon(int picture, int size = 16);

}  // namespace nesk
