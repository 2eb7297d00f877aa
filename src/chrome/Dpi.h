// Sizes for the screen's DPI. Every size the program knows in pixels is a size at 96 DPI
// (100 %); on other screens it is scaled by the window's DPI and rounded to the nearest pixel,
// halves away from zero, as MulDiv rounds.
#pragma once

namespace nesk {

constexpr int kDefaultDpi = 96;

constexpr int ScaleForDpi(int pixelsAt96, int dpi)
{
    long long product = static_cast<long long>(pixelsAt96) * dpi;
    long long half = kDefaultDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDefaultDpi : -((-product + half) / kDefaultDpi));
}

// A DPI the program can work with: a message or a system call that answers nothing usable
// (0, negative, absurd) gives 96.
constexpr int SaneDpi(int dpi)
{
    return dpi >= 48 && dpi <= 960 ? dpi : kDefaultDpi;
}

}  // namespace nesk
