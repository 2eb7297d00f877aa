// The user locale's case-insensitive order (CompareStringW with NORM_IGNORECASE on Windows).
#pragma once

#include <string>

namespace nesk {

class ICollation {
public:
    virtual ~ICollation() = default;
    // <0, 0 or >0, as CompareStringW minus 2.
    virtual int CompareIgnoreCase(const std::wstring& a, const std::wstring& b) = 0;
    // The same comparison of two runs of characters (parts of longer texts).
    virtual int CompareRunsIgnoreCase(const wchar_t* a, size_t aSize, const wchar_t* b, size_t bSize)
    {
        return CompareIgnoreCase(std::wstring(a, aSize), std::wstring(b, bSize));
    }
};

}  // namespace nesk
