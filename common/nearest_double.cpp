#include "common/nearest_double.h"


namespace twobody {

const NearestPower nearest_powers[] = {
#include "common/nearest_powers.inc"
};
static_assert(sizeof nearest_powers / sizeof nearest_powers[0] == nearest_q_max - nearest_q_min + 1);

bool nearest_double_of_whole_product(std::uint64_t wn, int lz, int q, double& value) {
    const NearestPower& t = nearest_powers[q - nearest_q_min];
    const nearest_u128 upper = static_cast<nearest_u128>(wn) * t.high;
    const nearest_u128 lower = static_cast<nearest_u128>(wn) * t.low;
    const std::uint64_t p0 = static_cast<std::uint64_t>(lower);
    const nearest_u128 middle = (lower >> 64) + static_cast<std::uint64_t>(upper);
    const std::uint64_t p1 = static_cast<std::uint64_t>(middle);
    const std::uint64_t p2 = static_cast<std::uint64_t>(upper >> 64) + static_cast<std::uint64_t>(middle >> 64);

    // The 53 bits of the significand and the rounding bit, from the top bit
    // of P: P >> (128 + cut); the rest R is the low cut bits of p2, p1, p0.
    const int cut = 9 + static_cast<int>(p2 >> 63);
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
    return double_of_rounded((m54 >> 1) + static_cast<std::uint64_t>(up), 128 + cut + 1 + t.b + q - lz, value);
}

}  // namespace twobody
