// The picture under the pointer while the list's items are dragged out: the rows' icons, a few
// stacked, and how many items go, drawn by us at the screen's DPI and handed to the shell's drag
// helper, which shows it over every window the drag crosses.
#pragma once

#include "platform/win32/WinApi.h"

#include <commctrl.h>
#include <objidl.h>

#include <vector>

namespace nesk {

// Gives `data` (before its drag starts) the picture of `count` items whose icons are the
// `pictures` of `images` (-1: none). False when the shell has no drag helper or refuses the
// picture (Wine): the drag then goes without one, as ever.
bool AttachDragPicture(IDataObject* data, HIMAGELIST images, const std::vector<int>& pictures, int count, int dpi);

}  // namespace nesk
