#include "cli/shortest.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace twobody {

namespace {

__extension__ typedef unsigned __int128 u128;

// g of 10^-k for k in [k_min, k_max], as g1 2^63 + g0: 2^125 < g <= 2^126,
// g - 1 < 10^-k 2^-r <= g with r = floor(log2 10^-k) - 125
// (tools/number_powers.py).
struct Power {
    std::uint64_t g1;
    std::uint64_t g0;
};
constexpr int k_min = -324;
constexpr Power powers[] = {
#include "cli/shortest_powers.inc"
};
static_assert(sizeof powers / sizeof powers[0] == 292 - k_min + 1);

// floor(log10 2^e), floor(log10 (3/4) 2^e) and floor(log2 10^e), exact over
// the exponents of doubles (checked by tools/number_powers.py).
int floor_log10_pow2(int e) {
    return static_cast<int>((static_cast<std::int64_t>(e) * 661971961083) >> 41);
}
int floor_log10_three_quarters_pow2(int e) {
    return static_cast<int>((static_cast<std::int64_t>(e) * 661971961083 - 274743187321) >> 41);
}
int floor_log2_pow10(int e) {
    return static_cast<int>((static_cast<std::int64_t>(e) * 913124641741) >> 38);
}

std::uint64_t high_of_product(std::uint64_t a, std::uint64_t b) {
    return static_cast<std::uint64_t>((static_cast<u128>(a) * b) >> 64);
}

// cp g 2^-127 rounded to odd, as Giulietti's figure 8 computes it (cp <
// 2^63): the whole part, with the last bit set when the 63 bits of fraction
// kept are not all zero; the low half of g0 cp is left out, as g, rounded
// up, allows.
std::uint64_t round_to_odd(const Power& g, std::uint64_t cp) {
    constexpr std::uint64_t mask_63 = (std::uint64_t{1} << 63) - 1;
    const std::uint64_t x1 = high_of_product(g.g0, cp);
    const std::uint64_t y0 = g.g1 * cp;
    const std::uint64_t y1 = high_of_product(g.g1, cp);
    const std::uint64_t z = (y0 >> 1) + x1;
    const std::uint64_t vbp = y1 + (z >> 63);
    return vbp | (((z & mask_63) + mask_63) >> 63);
}

// A decimal f 10^e.
struct Decimal {
    std::uint64_t f;
    int e;
};

// The shortest decimal in the rounding interval of c 2^q (c > 0, a double's
// significand and exponent), nearest to it, ties to an even last digit; f
// may end in zeros. Giulietti's figure 7 with the computations of figure 9:
// the interval's ends and the value times 4 10^-k, rounded to odd, decide
// between the decimals on the grid of 10^(k+1) and then of 10^k around it.
Decimal shortest_decimal(std::uint64_t c, int q) {
    constexpr std::uint64_t c_min = std::uint64_t{1} << 52;
    constexpr int q_min = -1074;
    const std::uint64_t out = c & 1;  // an odd c's interval leaves out its ends
    const std::uint64_t cb = c << 2;
    const std::uint64_t cbr = cb + 2;
    // Below a power of two the interval is narrower below the value.
    const bool regular = c != c_min || q == q_min;
    const std::uint64_t cbl = regular ? cb - 2 : cb - 1;
    const int k = regular ? floor_log10_pow2(q) : floor_log10_three_quarters_pow2(q);
    const int h = q + floor_log2_pow10(-k) + 2;
    const Power& g = powers[k - k_min];
    const std::uint64_t vb = round_to_odd(g, cb << h);
    const std::uint64_t vbl = round_to_odd(g, cbl << h);
    const std::uint64_t vbr = round_to_odd(g, cbr << h);

    // One digit fewer: at most one of the two decimals around s on the grid
    // of 10^(k+1) is inside; the one that is, when one is.
    const std::uint64_t s = vb >> 2;
    const std::uint64_t s10 = s / 10;
    const bool upin = vbl + out <= (s10 * 10) << 2;
    const bool wpin = ((s10 * 10 + 10) << 2) + out <= vbr;
    const bool shorter = (s >= 10) & (upin != wpin);
    // Otherwise the digits of s: s or s + 1, whichever is inside, or the
    // nearer when both are, the even one when as near.
    const std::uint64_t t = s + 1;
    const bool uin = vbl + out <= s << 2;
    const bool win = (t << 2) + out <= vbr;
    const std::int64_t cmp = static_cast<std::int64_t>(vb - ((s + t) << 1));
    const bool nearer_s = (cmp < 0) | ((cmp == 0) & ((s & 1) == 0));
    const bool take_s = (uin & !win) | ((uin == win) & nearer_s);
    // Chosen by masks, not branches: which it is is as good as random.
    const std::uint64_t pick_shorter = std::uint64_t{0} - static_cast<std::uint64_t>(shorter);
    const std::uint64_t f = ((s10 + static_cast<std::uint64_t>(!upin)) & pick_shorter) |
                            ((s + static_cast<std::uint64_t>(!take_s)) & ~pick_shorter);
    return Decimal{f, k + static_cast<int>(shorter)};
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
    return shortest_decimal(c, q);
}

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void write_pair(char* out, std::uint32_t pair) {
    std::memcpy(out, digit_pairs + 2 * pair, 2);
}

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

// The digits of d (f below 10^18), without the zeros it ends in.
void take_digits(const Decimal& d, Digits& digits) {
    const std::uint64_t upper = d.f / 10000000000000000;
    const std::uint64_t rest = d.f % 10000000000000000;
    write_pair(digits.text, static_cast<std::uint32_t>(upper));
    write_eight(digits.text + 2, static_cast<std::uint32_t>(rest / 100000000));
    write_eight(digits.text + 10, static_cast<std::uint32_t>(rest % 100000000));
    std::memset(digits.text + 18, '0', 32);
    const int count = decimal_digits(d.f);
    digits.first = digits.text + 18 - count;
    digits.exponent = d.e + count - 1;
    int kept = count;
    while (digits.first[kept - 1] == '0') {
        --kept;
    }
    digits.count = kept;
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
