#include "common/nearest_double.h"

#include <cstring>

namespace twobody {

namespace {

__extension__ typedef unsigned __int128 u128;

// T of 5^q for q in [q_min, q_max]: 2^127 <= T < 2^128, T <= 5^q 2^-b < T + 1,
// and T = 5^q 2^-b for q in [0, 55] (tools/number_powers.py).
struct Power {
    std::uint64_t high;
    std::uint64_t low;
    int b;
};
constexpr int q_min = -342;
constexpr int q_max = 308;
constexpr Power powers[] = {
#include "common/nearest_powers.inc"
};
static_assert(sizeof powers / sizeof powers[0] == q_max - q_min + 1);

}  // namespace

// w 10^q from w times T: false where the truncation of T could change the
// significand or its rounding, or the double is subnormal or beyond the
// largest.
bool nearest_double_by_power(std::uint64_t w, int q, double& value) {
    if (q < q_min || q > q_max) {
        return false;
    }
    // P = W T, 2^190 <= P < 2^192, with W = w 2^lz in [2^63, 2^64); the exact
    // W 5^q 2^-b lies in [P, P + W), and is P when T is exact.
    const int lz = __builtin_clzll(w);
    const std::uint64_t wn = w << lz;
    const Power& t = powers[q - q_min];
    // W times T's upper half gives p2 but for a carry from W times its
    // lower half, which reaches the bits kept (and the rounding sees p1 and
    // p0) only where p2's low cut bits are 0 or within 1 of all ones: only
    // there is the lower product formed.
    const u128 upper = static_cast<u128>(wn) * t.high;
    std::uint64_t p2 = static_cast<std::uint64_t>(upper >> 64);
    std::uint64_t p1 = 0;
    std::uint64_t p0 = 0;
    const std::uint64_t upper_cut_mask = (std::uint64_t{1} << (9 + (p2 >> 63))) - 1;
    const std::uint64_t upper_rest = p2 & upper_cut_mask;
    if (upper_rest == 0 || upper_rest >= upper_cut_mask - 1) {
        const u128 lower = static_cast<u128>(wn) * t.low;
        p0 = static_cast<std::uint64_t>(lower);
        const u128 middle = (lower >> 64) + static_cast<std::uint64_t>(upper);
        p1 = static_cast<std::uint64_t>(middle);
        p2 += static_cast<std::uint64_t>(middle >> 64);
    }

    // The 53 bits of the significand and the rounding bit, from the top bit
    // of P: P >> (128 + cut); the rest R is the low cut bits of p2, p1, p0.
    const int top = static_cast<int>(p2 >> 63);
    const int cut = 9 + top;
    const std::uint64_t cut_mask = (std::uint64_t{1} << cut) - 1;
    const std::uint64_t m54 = p2 >> cut;
    // R within 2^64 of 2^(128 + cut): R + W may carry, and the exact
    // product have other leading bits.
    if ((p2 & cut_mask) == cut_mask && p1 == ~std::uint64_t{0}) {
        return false;
    }
    // Below the rounding bit: down; above it: up. At it exactly (R zero, T
    // exact), to even; with T truncated the exact product lies above P: up.
    const bool rest_zero = (p2 & cut_mask) == 0 && p1 == 0 && p0 == 0;
    const bool tie = rest_zero && q >= 0 && q <= 55;
    const bool up = (m54 & 1) != 0 && (!tie || (m54 & 2) != 0);
    std::uint64_t mantissa = (m54 >> 1) + static_cast<std::uint64_t>(up);
    int e = 128 + cut + 1 + t.b + q - lz;  // w 10^q = mantissa 2^e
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

}  // namespace twobody
