// How the shell's context menu is asked to fill itself: the flags of the menu component and
// the query bits each of them adds.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace nesk {

enum class TcmQueryFlag {
    qfCanRename,
    qfDefaultOnly,
    qfExplore,
    qfExtendedVerbs,
    qfIncludeStatic,
    qfNoDefault,
    qfNormal,
    qfNoVerbs,
    qfVerbsOnly,
};

// A set of TcmQueryFlag values.
class TcmQueryFlags {
public:
    TcmQueryFlags() = default;
    TcmQueryFlags(std::initializer_list<TcmQueryFlag> flags)
    {
        for (TcmQueryFlag flag : flags)
            bits_ |= Bit(flag);
    }
    bool Contains(TcmQueryFlag flag) const { return (bits_ & Bit(flag)) != 0; }
    bool operator==(const TcmQueryFlags&) const = default;

private:
    static uint32_t Bit(TcmQueryFlag flag) { return 1u << static_cast<unsigned>(flag); }
    uint32_t bits_ = 0;
};

// The CMF_ bits of a set, combined with OR; qfNormal adds nothing (CMF_NORMAL is 0).
uint32_t QueryContextMenuBits(const TcmQueryFlags& flags);

}  // namespace nesk
