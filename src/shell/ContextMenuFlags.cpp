/*
 * Turns a set of TcmQueryFlag values into the bits the shell's context menu query takes: each
 * table entry whose flag the set contains has its bits OR-ed in.
 */
#include "shell/ContextMenuFlags.h"

namespace nesk {

uint32_t QueryContextMenuBits(const TcmQueryFlags& flags)
{
    // The values of the shell's CMF_ constants, which this portable side cannot include.
    static constexpr struct {
        TcmQueryFlag flag;
        uint32_t bits;
    } kBits[] = {
        {TcmQueryFlag::qfCanRename, 0x10},     {TcmQueryFlag::qfDefaultOnly, 0x1},
        {TcmQueryFlag::qfExplore, 0x4},        {TcmQueryFlag::qfExtendedVerbs, 0x100},
        {TcmQueryFlag::qfIncludeStatic, 0x40}, {TcmQueryFlag::qfNoDefault, 0x20},
        {TcmQueryFlag::qfNormal, 0x0},         {TcmQueryFlag::qfNoVerbs, 0x8},
        {TcmQueryFlag::qfVerbsOnly, 0x2},
    };
    // Starts at 0, so an empty set, or one holding only qfNormal, gives 0.
    uint32_t bits = 0;
    for (const auto& entry : kBits)
        if (flags.Contains(entry.flag))
            bits |= entry.bits;
    return bits;
}

}  // namespace nesk
