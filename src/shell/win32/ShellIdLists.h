// Paths as the shell's namespace knows them: absolute item identifier lists parsed from the
// desktop folder, freed with the shell allocator.
#pragma once

#include "platform/win32/WinApi.h"

#include <shlobj.h>

#include <string>

#include "platform/win32/Com.h"

namespace nesk {

// The desktop folder, or null when the shell cannot give it.
ComPtr<IShellFolder> DesktopFolder();
// The absolute identifier list of a path, or null when the desktop cannot parse it.
UniquePidl PathToIdList(const std::wstring& path);

}  // namespace nesk
