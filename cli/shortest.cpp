#include "cli/shortest.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace twobody {

namespace {

__extension__ typedef unsigned __int128 u128;

// phi of 10^k for k in [k_min, k_max], as high 2^64 + low: 2^127 <= phi <
// 2^128, phi - 1 < 10^k 2^-e <= phi with e = floor(log2 10^k) - 127
// (tools/number_powers.py).
struct Power {
    std::uint64_t high;
    std::uint64_t low;
};
constexpr int k_min = -292;
constexpr Power powers[] = {
#include "cli/shortest_powers.inc"
};
static_assert(sizeof powers / sizeof powers[0] == 326 - k_min + 1);

// floor(log10 2^e), floor(log10 (3/4) 2^e) and floor(log2 10^k), exact over
// the exponents of doubles (checked by tools/number_powers.py).
int floor_log10_pow2(int e) {
    return static_cast<int>((static_cast<std::int64_t>(e) * 661971961083) >> 41);
}
int floor_log10_three_quarters_pow2(int e) {
    return static_cast<int>((static_cast<std::int64_t>(e) * 661971961083 - 274743187321) >> 41);
}
int floor_log2_pow10(int k) {
    return static_cast<int>((static_cast<std::int64_t>(k) * 913124641741) >> 38);
}

u128 product(std::uint64_t a, std::uint64_t b) {
    return static_cast<u128>(a) * b;
}

// The top 128 bits of the 192 of u phi: its whole part over 2^128, and
// whether the 64 bits of fraction below it are all zero.
struct UpperProduct {
    std::uint64_t whole;
    bool integer;
};
UpperProduct upper_product(std::uint64_t u, const Power& phi) {
    const u128 upper = product(u, phi.high) + (product(u, phi.low) >> 64);
    return UpperProduct{static_cast<std::uint64_t>(upper >> 64), static_cast<std::uint64_t>(upper) == 0};
}

// The last bit of the whole part of u phi 2^(beta - 128) (0 < beta < 64),
// and whether the 64 bits of fraction below it are all zero.
struct ProductParity {
    bool odd;
    bool integer;
};
ProductParity product_parity(std::uint64_t u, const Power& phi, int beta) {
    const u128 lower_low = product(u, phi.low);
    const std::uint64_t high = u * phi.high + static_cast<std::uint64_t>(lower_low >> 64);
    const std::uint64_t low = static_cast<std::uint64_t>(lower_low);
    return ProductParity{((high >> (64 - beta)) & 1) != 0, ((high << beta) | (low >> (64 - beta))) == 0};
}

// A decimal f 10^e.
struct Decimal {
    std::uint64_t f;
    int e;
};

// The method's kappa for doubles: the candidate of one digit fewer is
// sought on the grid of 10^(kappa+1) of the interval scaled by 10^k, the
// other on that of 10^kappa.
constexpr int kappa = 2;
constexpr std::uint32_t big_divisor = 1000;   // 10^(kappa + 1)
constexpr std::uint32_t small_divisor = 100;  // 10^kappa

// The shortest decimal in the rounding interval of c 2^q (c > 0, a double's
// significand and exponent, the interval as wide on both sides), nearest to
// it, ties to an even last digit; f may end in zeros. Jeon's Dragonbox: the interval's upper end times 10^k, z, and its width,
// delta, from one product with phi; the decimal on the grid of 10^(kappa+1)
// below z when it is inside, otherwise the nearest on that of 10^kappa,
// found from the remainder of z, with the parity of the value times 10^k
// where the remainder cannot tell.
Decimal shortest_decimal(std::uint64_t c, int q) {
    const bool even = (c & 1) == 0;  // an odd c's interval leaves out its ends
    const int k = kappa - floor_log10_pow2(q);
    const Power& phi = powers[k - k_min];
    const int beta = q + floor_log2_pow10(k);  // 6 to 9
    const std::uint64_t two_c = c << 1;
    const auto delta = static_cast<std::uint32_t>(phi.high >> (63 - beta));
    const UpperProduct z = upper_product((two_c | 1) << beta, phi);

    // One digit fewer: the decimal below z on the grid of 10^(kappa+1),
    // inside when the remainder is below delta (a rare z left out itself, or
    // a remainder of delta, decided on its own).
    std::uint64_t fewer = z.whole / big_divisor;
    auto r = static_cast<std::uint32_t>(z.whole - fewer * big_divisor);
    bool inside = r < delta;
    if (r == 0 && z.integer && !even) [[unlikely]] {
        fewer -= 1;
        r = big_divisor;
        inside = false;
    } else if (r == delta) [[unlikely]] {  // on the lower end's whole part: inside when the end is too
        const ProductParity x = product_parity(two_c - 1, phi, beta);
        inside = x.odd || (x.integer && even);
    }
    // Otherwise the nearest on the grid of 10^kappa: y = z - delta / 2
    // rounded, with its parity checked where the rounding may be off.
    const std::uint32_t dist = r - delta / 2 + small_divisor / 2;
    const bool approx_y_odd = ((dist ^ (small_divisor / 2)) & 1) != 0;
    std::uint64_t nearest = fewer * 10 + dist / small_divisor;
    if (dist % small_divisor == 0) [[unlikely]] {  // (tested first: inside is as good as random)
        const ProductParity y = product_parity(two_c, phi, beta);
        if (!inside && (y.odd != approx_y_odd || ((nearest & 1) != 0 && y.integer))) {
            nearest -= 1;  // below y, or a tie taken to the even digit
        }
    }
    // Chosen by masks, not branches: which it is is as good as random.
    const std::uint64_t pick_fewer = std::uint64_t{0} - static_cast<std::uint64_t>(inside);
    return Decimal{(fewer & pick_fewer) | (nearest & ~pick_fewer), kappa - k + static_cast<int>(inside)};
}

// The same for c 2^q with c = 2^52 and q above the least exponent, whose
// interval is half as wide below (Jeon's shorter interval): the ends from phi
// alone, the decimal of one digit fewer below the upper end when it is
// inside, otherwise the value rounded, ties to even where they can occur.
Decimal shortest_decimal_below_power_of_two(int q) {
    const int k = -floor_log10_three_quarters_pow2(q);
    const Power& phi = powers[k - k_min];
    const int beta = q + floor_log2_pow10(k);  // 0 to 3
    // The ends times 10^k; the interval holds them (c is even), the lower
    // one rounded up unless it is a whole number, which it is for q of 2
    // and 3 only.
    std::uint64_t lower = (phi.high - (phi.high >> 54)) >> (11 - beta);
    const std::uint64_t upper = (phi.high + (phi.high >> 53)) >> (11 - beta);
    lower += q < 2 || q > 3;
    const std::uint64_t f = upper / 10;
    if (f * 10 >= lower) {
        return Decimal{f, 1 - k};
    }
    std::uint64_t y = ((phi.high >> (10 - beta)) + 1) / 2;
    if ((y & 1) != 0 && q == -77) {
        y -= 1;  // the one tie, taken to the even digit
    } else if (y < lower) {
        y += 1;
    }
    return Decimal{y, -k};
}

// The shortest decimal of a positive finite double.
Decimal shortest_decimal_of(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>(bits >> 52 & 0x7ff);
    if (biased == 0) {
        return shortest_decimal(fraction, -1074);  // subnormal
    }
    const std::uint64_t c = fraction | std::uint64_t{1} << 52;
    const int q = biased - 1075;
    // A whole number below 2^53 is its own shortest decimal.
    if (q < 0 && q > -53 && (c & ((std::uint64_t{1} << -q) - 1)) == 0) {
        return Decimal{c >> -q, 0};
    }
    if (fraction == 0 && biased > 1) {
        return shortest_decimal_below_power_of_two(q);
    }
    return shortest_decimal(c, q);
}

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void write_pair(char* out, std::uint32_t pair) {
    std::memcpy(out, digit_pairs + 2 * pair, 2);
}

// The sixteen digits of x < 10^16 as text at out; returns how many zeros
// they end in.
#if defined(__SSE2__)
// The eight digits of x < 10^8 in the 16-bit lanes of a vector, the first
// in the lowest, each 0 to 9: x in halves of four digits (by the product
// with 2^45 / 10^4 rounded up), each half times 4 in four lanes, whose high
// halves of the products by 2^23 / 10^3, 2^19 / 10^2, 2^17 / 10 (rounded
// up) and 2^16, times 2^7, 2^11, 2^13 and 2^15, are its quotients by 1000,
// 100, 10 and 1; less ten times the quotient in the lane before, the
// digits (W. Mula's conversion of integers to text with SSE2). Each
// quotient is exact over its range (checked by tools/number_powers.py).
__m128i eight_digit_lanes(std::uint32_t x) {
    const __m128i whole = _mm_cvtsi32_si128(static_cast<int>(x));
    const __m128i first_half = _mm_srli_epi64(_mm_mul_epu32(whole, _mm_set1_epi32(static_cast<int>(0xd1b71759u))), 45);
    const __m128i last_half = _mm_sub_epi32(whole, _mm_mul_epu32(first_half, _mm_set1_epi32(10000)));
    const __m128i halves = _mm_slli_epi64(_mm_unpacklo_epi16(first_half, last_half), 2);
    const __m128i paired = _mm_unpacklo_epi16(halves, halves);
    const __m128i spread = _mm_unpacklo_epi32(paired, paired);
    const __m128i divisors = _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
    const __m128i shifts = _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13, -32768);
    const __m128i quotients = _mm_mulhi_epu16(_mm_mulhi_epu16(spread, divisors), shifts);
    const __m128i tens = _mm_slli_epi64(_mm_mullo_epi16(quotients, _mm_set1_epi16(10)), 16);
    return _mm_sub_epi16(quotients, tens);
}

int write_sixteen(char* out, std::uint64_t x) {
    const __m128i digits = _mm_packus_epi16(eight_digit_lanes(static_cast<std::uint32_t>(x / 100000000)),
                                            eight_digit_lanes(static_cast<std::uint32_t>(x % 100000000)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(digits, _mm_set1_epi8('0')));
    // Bit k of zeros: digit k is 0; the zeros at the end, the ones at the top.
    const auto zeros = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(digits, _mm_setzero_si128())));
    return std::countl_one(zeros << 16);
}
#else
// The eight digits of x < 10^8, two at a time from a fixed-point fraction:
// x times 2^48 / 10^6 rounded up, whose whole part is the first two digits,
// and whose fraction times 100 gives the next two, and so on. Exact for
// every x < 10^8: the rounding up adds less than x 2^-48 < 3.6e-7 to
// x / 10^6, so less than 0.36 to the last pair after three times 100, and
// each fraction before it is at least that much short of a whole number.
void write_eight(char* out, std::uint32_t x) {
    constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << 48) - 1;
    std::uint64_t y = x * std::uint64_t{281474977};
    write_pair(out, static_cast<std::uint32_t>(y >> 48));
    y = (y & fraction_mask) * 100;
    write_pair(out + 2, static_cast<std::uint32_t>(y >> 48));
    y = (y & fraction_mask) * 100;
    write_pair(out + 4, static_cast<std::uint32_t>(y >> 48));
    y = (y & fraction_mask) * 100;
    write_pair(out + 6, static_cast<std::uint32_t>(y >> 48));
}

int write_sixteen(char* out, std::uint64_t x) {
    write_eight(out, static_cast<std::uint32_t>(x / 100000000));
    write_eight(out + 8, static_cast<std::uint32_t>(x % 100000000));
    int zeros = 0;
    while (zeros < 16 && out[15 - zeros] == '0') {
        ++zeros;
    }
    return zeros;
}
#endif

// The significant digits of a decimal, from first, and the decimal exponent
// of the first. The digits are followed by 32 zeros, so that what is written
// from them in pieces of fixed length ends in zeros.
struct Digits {
    char text[18 + 32];
    const char* first;
    int count;
    int exponent;
};

constexpr std::uint64_t powers_of_ten[] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000,
                                           100000000000000000,
                                           1000000000000000000};

// The number of decimal digits of f > 0: from its bits times log10 2
// (1233 / 4096), one less when f is below that power of ten.
int decimal_digits(std::uint64_t f) {
    const int bits = 64 - __builtin_clzll(f);
    const int estimate = (bits * 1233) >> 12;
    return estimate + 1 - static_cast<int>(f < powers_of_ten[estimate]);
}

// The digits of d (f below 10^17), without the zeros it ends in.
void take_digits(const Decimal& d, Digits& digits) {
    const std::uint64_t upper = d.f / 10000000000000000;  // 0 to 9
    write_pair(digits.text, static_cast<std::uint32_t>(upper));
    const int zeros = write_sixteen(digits.text + 2, d.f % 10000000000000000);
    std::memset(digits.text + 18, '0', 32);
    const int count = decimal_digits(d.f);
    digits.first = digits.text + 18 - count;
    digits.exponent = d.e + count - 1;
    digits.count = count - zeros;  // 1 where the sixteen are all zeros: f is upper 10^16
}

// d.ddde+XX: the first digit, and the point and the others when there are
// others; at most seventeen digits, each piece copied at full length.
char* write_scientific(char* out, const Digits& digits) {
    out[0] = digits.first[0];
    out[1] = '.';
    std::memcpy(out + 2, digits.first + 1, 16);
    out += digits.count > 1 ? digits.count + 1 : 1;
    const int size = digits.exponent < 0 ? -digits.exponent : digits.exponent;
    out[0] = 'e';
    out[1] = digits.exponent < 0 ? '-' : '+';
    out += 2;
    if (size >= 100) {
        *out++ = static_cast<char>('0' + size / 100);
    }
    write_pair(out, static_cast<std::uint32_t>(size % 100));
    return out + 2;
}

// The digits with the point after the whole part, zeros filling a whole
// part longer than the digits; "0." and zeros before the digits of a value
// below 1. Each piece is copied at full length (the digits end in zeros).
char* write_plain(char* out, const Digits& digits) {
    if (digits.exponent < 0) {
        std::memcpy(out, "0.000", 5);
        char* const start = out + 1 - digits.exponent;
        std::memcpy(start, digits.first, 17);
        return start + digits.count;
    }
    const int whole = digits.exponent + 1;
    std::memcpy(out, digits.first, 16);
    if (digits.count <= whole) {
        return out + whole;
    }
    out[whole] = '.';
    std::memcpy(out + whole + 1, digits.first + whole, 16);
    return out + digits.count + 1;
}

}  // namespace

char* write_shortest(char* out, double value) {
    if (value == 0.0) {
        *out = '0';  // a negative zero too
        return out + 1;
    }
    *out = '-';
    out += std::signbit(value);
    Digits digits;
    take_digits(shortest_decimal_of(std::fabs(value)), digits);
    const bool plain = digits.exponent >= plain_exponent_min && digits.exponent <= plain_exponent_max;
    return plain ? write_plain(out, digits) : write_scientific(out, digits);
}

}  // namespace twobody
