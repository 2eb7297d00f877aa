#include "platform/win32/WinApi.h"

#include "platform/win32/Win32Collation.h"

#include <string_view>

namespace nesk {

int Win32Collation::CompareIgnoreCase(const std::wstring& a, const std::wstring& b)
{
    return CompareRunsIgnoreCase(a.data(), a.size(), b.data(), b.size());
}

int Win32Collation::CompareRunsIgnoreCase(const wchar_t* a, size_t aSize, const wchar_t* b, size_t bSize)
{
    int r = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, static_cast<int>(aSize), b,
                             static_cast<int>(bSize));
    if (r != 0) return r - CSTR_EQUAL;
    // The call only fails on bad arguments; an ordinal answer keeps sorting total.
    int ordinal = std::wstring_view(a, aSize).compare(std::wstring_view(b, bSize));
    return ordinal < 0 ? -1 : (ordinal == 0 ? 0 : 1);
}

}  // namespace nesk
