// The clipboard format registry as start-up leaves it, whatever an earlier test of the same
// program run did to it: the order of the registrations decides the order of the formats.
#pragma once

#include "ole/FormatRegistry.h"

namespace nesk::testing {

inline void RegisterFormatsAsAtStartUp()
{
    ResetFormatRegistry();
    RegisterDropEffectFormats();
    RegisterFileFormats();
    RegisterLinkFormats();
}

}  // namespace nesk::testing
