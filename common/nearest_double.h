// The double nearest a decimal, found from its digits by integer or exact
// arithmetic where that decides it.
#pragma once

#include <cstdint>
#include <cstring>

namespace twobody {

// T of 5^q for q in [nearest_q_min, nearest_q_max]: 2^127 <= T < 2^128,
// T <= 5^q 2^-b < T + 1, and T = 5^q 2^-b for q in [0, 55]
// (tools/number_powers.py).
struct NearestPower {
    std::uint64_t high;
    std::uint64_t low;
    int b;
};
inline constexpr int nearest_q_min = -342;
inline constexpr int nearest_q_max = 308;
extern const NearestPower nearest_powers[nearest_q_max - nearest_q_min + 1];
__extension__ typedef unsigned __int128 nearest_u128;

// The double mantissa 2^e, for a mantissa of 53 bits rounded (2^53 when
// the rounding carried): false when it is subnormal or beyond the largest.
inline bool double_of_rounded(std::uint64_t mantissa, int e, double& value) {
    if (mantissa == std::uint64_t{1} << 53) {
        mantissa >>= 1;
        e += 1;
    }
    const int biased = e + 1075;
    if (biased < 1 || biased > 2046) {
        return false;
    }
    const std::uint64_t bits =
        static_cast<std::uint64_t>(biased) << 52 | (mantissa & ((std::uint64_t{1} << 52) - 1));
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

// nearest_double_by_power from the whole 192-bit product of W = w 2^lz
// and T of 5^q, where its upper half alone cannot tell.
bool nearest_double_of_whole_product(std::uint64_t wn, int lz, int q, double& value);

// The double nearest w 10^q, rounded to even between two as near, by the
// 128-bit truncation of a power of five.
//
// Inputs: w, the decimal's digits as a whole number (w > 0); q, its decimal
// exponent.
// Outputs: value, set only when true is returned.
// Returns true when value is the nearest double; false when this routine
// cannot tell.
// Failure: none.
// Notes:
// 1. For q in [-342, 308], w times a 128-bit truncation of 5^q
//    (tools/number_powers.py) gives the significand and its rounding unless
//    the truncation could change them (the method of M. Eisel and D.
//    Lemire: D. Lemire, "Number parsing at a gigabyte per second",
//    Software: Practice and Experience 51(8), 2021).
// 2. False where it could, for results that are subnormal or beyond the
//    largest double, and for the rest.
inline bool nearest_double_by_power(std::uint64_t w, int q, double& value) {
    if (q < nearest_q_min || q > nearest_q_max) {
        return false;
    }
    // P = W T, 2^190 <= P < 2^192, with W = w 2^lz in [2^63, 2^64); the exact
    // W 5^q 2^-b lies in [P, P + W), and is P when T is exact.
    const int lz = __builtin_clzll(w);
    const std::uint64_t wn = w << lz;
    const NearestPower& t = nearest_powers[q - nearest_q_min];
    // W times T's upper half gives P's top 64 bits, p2, but for a carry from
    // W times its lower half; the 53 bits of the significand and the
    // rounding bit are P >> (128 + cut), from P's top bit. The carry
    // reaches them, or the rounding needs the rest (a tie), only where p2's
    // low cut bits are 0 or within 1 of all ones: only there is the whole
    // product formed.
    const std::uint64_t p2 = static_cast<std::uint64_t>((static_cast<nearest_u128>(wn) * t.high) >> 64);
    const int cut = 9 + static_cast<int>(p2 >> 63);
    const std::uint64_t cut_mask = (std::uint64_t{1} << cut) - 1;
    const std::uint64_t rest = p2 & cut_mask;
    if (rest == 0 || rest >= cut_mask - 1) {
        return nearest_double_of_whole_product(wn, lz, q, value);
    }
    const std::uint64_t m54 = p2 >> cut;
    return double_of_rounded((m54 >> 1) + (m54 & 1), 128 + cut + 1 + t.b + q - lz, value);
}

constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The double nearest w 10^q, rounded to even between two as near, found
// from its digits by integer or exact arithmetic where that decides it.
//
// Inputs: w, the decimal's digits as a whole number (w > 0); q, its decimal
// exponent.
// Outputs: value, set only when true is returned.
// Returns true when value is the nearest double; false when this routine
// cannot tell, which leaves the conversion to one of the decimal's text
// (convert_real, common/real_syntax.h).
// Failure: none.
// Notes:
// 1. The value is nearest_double_by_power's; where that cannot tell, and
//    w <= 2^53 and |q| <= 22, it is one division or multiplication of
//    exact doubles, rounded once (W. D. Clinger, "How to read floating
//    point numbers accurately", PLDI 1990).
// 2. Doubles are taken to round to nearest, as they do by default.
// 3. Defined here, as nearest_double_by_power is, so that a reader of many
//    numbers takes them into its own loop.
inline bool nearest_double(std::uint64_t w, int q, double& value) {
    if (nearest_double_by_power(w, q, value)) {
        return true;
    }
    if (w <= std::uint64_t{1} << 53 && q >= -22 && q <= 22) {
        const double x = static_cast<double>(w);
        value = q < 0 ? x / exact_powers_of_ten[-q] : x * exact_powers_of_ten[q];
        return true;
    }
    return false;
}

}  // namespace twobody
