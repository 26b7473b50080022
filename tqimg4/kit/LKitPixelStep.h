#pragma once

#include <algorithm>
#include <type_traits>

// The bytes from one pixel to the next of a true-colour kit bitmap (1 grey, 3, or 4 with a
// fourth byte that the operations leave alone) handed to a loop as a constant, so that the
// per-pixel loops over the colour bytes unroll instead of counting at run time.
class LKitPixelStep {
public:
    template <int Step> using Constant = std::integral_constant<int, Step>;

    // The colour bytes of a pixel of that step.
    static constexpr int ColoursOf(int step) { return std::min(step, 3); }

    // Calls body(Constant<step>{}); palette and 16-bit pixels are expanded before any
    // operation runs, so a step other than 1 or 3 is 4.
    template <typename Body> static decltype(auto) With(int step, Body&& body) {
        switch (step) {
        case 1:
            return body(Constant<1>{});
        case 3:
            return body(Constant<3>{});
        default:
            return body(Constant<4>{});
        }
    }
};
