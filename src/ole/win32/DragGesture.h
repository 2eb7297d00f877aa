// Whether a press of the mouse on a control becomes a drag: a move out of the system's drag
// rectangle after a short while, or the button held still long enough.
#pragma once

#include "platform/win32/WinApi.h"

namespace nesk {

// From the cursor position now.
bool DetectDragGesture(HWND control);
// From `start`, in screen coordinates.
bool DetectDragGesture(HWND window, POINT start);

}  // namespace nesk
