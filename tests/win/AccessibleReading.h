// Reading an accessible object as a screen reader does: its parts' names, roles and states.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>

namespace nesk::testing {

inline VARIANT Child(long id)
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// "(none)" when the object gives no name.
inline std::wstring NameOf(IAccessible* object, long id)
{
    BSTR name = nullptr;
    if (object->get_accName(Child(id), &name) != S_OK || !name)
        return L"(none)";
    std::wstring text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

// -1 when the object does not answer with a number.
inline long IntOf(HRESULT result, const VARIANT& value)
{
    return result == S_OK && value.vt == VT_I4 ? value.lVal : -1;
}

inline long RoleOf(IAccessible* object, long id)
{
    VARIANT value;
    VariantInit(&value);
    return IntOf(object->get_accRole(Child(id), &value), value);
}

inline long StateOf(IAccessible* object, long id)
{
    VARIANT value;
    VariantInit(&value);
    return IntOf(object->get_accState(Child(id), &value), value);
}

inline long ChildCount(IAccessible* object)
{
    long count = -1;
    return object->get_accChildCount(&count) == S_OK ? count : -1;
}

}  // namespace nesk::testing
