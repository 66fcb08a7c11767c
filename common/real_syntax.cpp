#include "common/real_syntax.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/nearest_double.h"

namespace twobody {

namespace {

// A cursor over the bytes of [at, end), which is never full.
struct TextCursor {
    const char* at;
    const char* end;

    int peek(std::size_t offset) const {
        return static_cast<std::size_t>(end - at) > offset ? static_cast<unsigned char>(at[offset]) : -1;
    }
    void take() { ++at; }
    bool full() const { return false; }
};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr int exponent_limit = 100000;  // an exponent stops growing past it

constexpr std::uint64_t powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The eight bytes at p of the text [first, end), the first in the lowest
// byte; past end, zeros (which are no digits). In a text of eight bytes or
// more, the eight from p or, near the end, the last eight moved down.
inline std::uint64_t eight_bytes(const char* first, const char* p, const char* end) {
    std::uint64_t chunk = 0;
    const std::ptrdiff_t left = end - p;
    if (end - first >= 8) {
        const std::ptrdiff_t back = left >= 8 ? 0 : 8 - left;
        std::memcpy(&chunk, p - back, 8);
        return left == 0 ? 0 : chunk >> (8 * back);  // back < 8 but at the end
    }
    for (const char* q = end; q != p;) {
        chunk = chunk << 8 | static_cast<unsigned char>(*--q);
    }
    return chunk;
}

// How many of the bytes of chunk, from the lowest, are decimal digits: a
// digit's byte has 3 in its upper half, and so has the byte plus 6 (a byte
// before the first that is no digit carries nothing into the next).
int leading_digits(std::uint64_t chunk) {
    const std::uint64_t halves =
        (chunk & 0xf0f0f0f0f0f0f0f0) | (((chunk + 0x0606060606060606) & 0xf0f0f0f0f0f0f0f0) >> 4);
    return std::countr_zero(halves ^ 0x3333333333333333) / 8;
}

// The value of the first count (0 to 8) digits of chunk: the bytes less
// '0' (a borrow runs only into the bytes after the digits), moved up to the
// end of eight digits behind zeros, then added in pairs, and the pairs
// combined by two multiplications (D. Lemire, "Quickly parsing eight
// digits", 2018).
std::uint32_t value_of_digits(std::uint64_t chunk, int count) {
    constexpr std::uint64_t mask = 0x000000ff000000ff;
    constexpr std::uint64_t pairs_0_2 = 100 + (1000000ULL << 32);
    constexpr std::uint64_t pairs_1_3 = 1 + (10000ULL << 32);
    if (count == 0) {
        return 0;
    }
    chunk = (chunk - 0x3030303030303030) << (64 - 8 * count);
    chunk = chunk * 10 + (chunk >> 8);
    return static_cast<std::uint32_t>(((chunk & mask) * pairs_0_2 + ((chunk >> 16) & mask) * pairs_1_3) >> 32);
}

}  // namespace

const char* scan_real(const char* first, const char* end) {
    TextCursor cursor{first, end};
    return take_real_text(cursor) == 0 ? nullptr : cursor.at;
}

RealValue convert_real(const char* first, const char* stop, double& value) {
    // from_chars takes a "-" but no "+"; it rounds correctly, as strtod does.
    const char* const digits = first != stop && *first == '+' ? first + 1 : first;
    double converted = 0.0;
    const std::errc error = std::from_chars(digits, stop, converted).ec;
    if (error == std::errc::result_out_of_range) {
        // Beyond the doubles, or below the smallest: strtod tells which and
        // gives the nearest double of a tiny real.
        converted = std::strtod(std::string(digits, stop).c_str(), nullptr);
        if (std::isinf(converted)) {
            return RealValue::beyond;
        }
    }
    value = converted;
    return RealValue::ok;
}

const char* read_real(const char* first, const char* end, double& value, RealValue& result) {
    // Sign, digits, point, digits, at least one digit in all: the digits as
    // one whole number w, taken up to eight at a time. More than 19 digits
    // (leading zeros count), or eight before the point, go the long way.
    const auto the_long_way = [&]() -> const char* {
        const char* const stop = scan_real(first, end);
        if (stop != nullptr) {
            result = convert_real(first, stop, value);
        }
        return stop;
    };
    const bool minus = first != end && *first == '-';
    const char* p = first + (first != end && (*first == '-' || *first == '+') ? 1 : 0);
    std::uint64_t chunk = eight_bytes(first, p, end);
    int count = leading_digits(chunk);
    if (count == 8) {
        return the_long_way();
    }
    std::uint64_t w = value_of_digits(chunk, count);
    int digits = count;
    int fraction = 0;
    p += count;
    if (p != end && *p == '.') {
        ++p;
        do {
            chunk = eight_bytes(first, p, end);
            count = leading_digits(chunk);
            if (digits + count > 19) {
                return the_long_way();
            }
            w = w * powers_of_ten[count] + value_of_digits(chunk, count);
            digits += count;
            fraction += count;
            p += count;
        } while (count == 8);
    }
    if (digits == 0) {
        return nullptr;
    }
    // Exponent: e, a sign, digits, or nothing of it.
    int exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool exponent_negative = q != end && *q == '-';
        q += q != end && (*q == '+' || *q == '-') ? 1 : 0;
        if (q != end && is_digit(*q)) {
            for (; q != end && is_digit(*q); ++q) {
                exponent = exponent < exponent_limit ? exponent * 10 + (*q - '0') : exponent;
            }
            exponent = exponent_negative ? -exponent : exponent;
            p = q;
        }
    }

    double magnitude = 0.0;
    if (w != 0 && !nearest_double(w, exponent - fraction, magnitude)) {
        result = convert_real(first, p, value);
        return p;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits |= static_cast<std::uint64_t>(minus) << 63;
    std::memcpy(&value, &bits, sizeof value);
    result = RealValue::ok;
    return p;
}

}  // namespace twobody
