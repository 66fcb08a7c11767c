// The reading of a real in one pass: its text as take_real_text takes it
// (common/real_syntax.h), its digits eight at a time into one whole number,
// and its double. Defined here, so that a reader of many numbers (a line of
// a stream's record) takes it into its own loop.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/nearest_double.h"
#include "common/real_syntax.h"

namespace twobody {

namespace real_reader_parts {

static_assert(std::endian::native == std::endian::little,
              "the digits are taken eight at a time, the first in the lowest byte");

constexpr int exponent_limit = 100000;  // an exponent stops growing past it
constexpr int word_digits_max = 19;     // digits a whole number of 64 bits always holds
constexpr std::ptrdiff_t word_window = 32;  // bytes of a text that WordCursor's loads may take as they stand
constexpr std::uint64_t powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The eight bytes at at of the text [first, end), the first in the lowest
// byte; past end, zeros (which are no digits).
inline std::uint64_t eight_bytes(const char* first, const char* at, const char* end) {
    std::uint64_t chunk = 0;
    const std::ptrdiff_t left = end - at;
    if (left >= 8) {
        std::memcpy(&chunk, at, sizeof chunk);
        return chunk;
    }
    if (end - first >= 8) {  // the text's last eight, moved down
        std::memcpy(&chunk, end - 8, sizeof chunk);
        return left == 0 ? 0 : chunk >> (8 * (8 - left));
    }
    for (const char* q = end; q != at;) {
        chunk = chunk << 8 | static_cast<unsigned char>(*--q);
    }
    return chunk;
}

// The eight bytes at at, the first in the lowest byte.
inline std::uint64_t bytes_at(const char* at) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, at, sizeof chunk);
    return chunk;
}

// The bytes of chunk less '0', and in others the top bit of the first
// byte that is no decimal digit (no bit when all eight are digits): a digit
// less '0' is at most 9, and 0x76 more is still below 0x80, while any
// other byte less '0', or 0x76 more, has its top bit set. A borrow or carry
// runs only into the bytes after the first that is no digit, which are not
// taken.
struct EightBytes {
    std::uint64_t digits;  // the bytes less '0'
    std::uint64_t others;  // the top bit of each byte that may be no digit
};
inline EightBytes classify_eight(std::uint64_t chunk) {
    const std::uint64_t digits = chunk - 0x3030303030303030;
    const std::uint64_t others = (digits | (digits + 0x7676767676767676)) & 0x8080808080808080;
    return EightBytes{digits, others};
}

// The value of eight digits less '0': added in pairs, and the pairs
// combined by two multiplications (D. Lemire, "Quickly parsing eight
// digits", 2018).
inline std::uint32_t value_of_eight(std::uint64_t digits) {
    constexpr std::uint64_t mask = 0x000000ff000000ff;
    constexpr std::uint64_t pairs_0_2 = 100 + (1000000ULL << 32);
    constexpr std::uint64_t pairs_1_3 = 1 + (10000ULL << 32);
    digits = digits * 10 + (digits >> 8);
    const std::uint64_t halves = (digits & mask) * pairs_0_2 + ((digits >> 16) & mask) * pairs_1_3;
    return static_cast<std::uint32_t>(halves >> 32);
}

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A cursor of take_real_text over [first, end), at at, that takes the
// digits of a significand up to eight at a time into one whole number, w,
// while it has at most 19 of them, and those of the exponent into exponent.
// Within a window (a text of word_window bytes or more), its loads take
// the eight bytes at the cursor as they stand: while w has at most 19
// digits the cursor stands within 21 bytes of first (a sign, the digits, a
// point), so that they lie in the text.
template <bool within_window>
struct WordCursor {
    const char* first;
    const char* at;
    const char* end;
    std::uint64_t w = 0;
    int digits = 0;    // of w, leading zeros counted; more than 19: too many for w
    int fraction = 0;  // of w's digits, those after the point
    int exponent = 0;

    int peek(std::size_t offset) const {
        return static_cast<std::size_t>(end - at) > offset ? static_cast<unsigned char>(at[offset]) : -1;
    }
    void take() { ++at; }
    bool full() const { return false; }
    // Inlined, so that the cursor's fields stay in registers.
    [[gnu::always_inline]] std::size_t take_digits(RealPart part) {
        return part == RealPart::exponent ? take_exponent() : take_significand(part == RealPart::fraction);
    }

    // A run of eight digits is taken whole, and the cursor moves on by
    // eight, so that the next load does not wait for the digits to be
    // counted; of the run's last bytes, the count (0 to 7) that are digits
    // are moved up to the end of eight digits behind zeros (by two shifts,
    // so that none move all out) and taken.
    [[gnu::always_inline]] std::size_t take_significand(bool after_point) {
        const char* const start = at;
        while (digits <= word_digits_max) {
            const std::uint64_t chunk = within_window ? bytes_at(at) : eight_bytes(first, at, end);
            const EightBytes eight = classify_eight(chunk);
            const bool all_eight = eight.others == 0;
            int count = 8;
            std::uint64_t taken = eight.digits;
            if (!all_eight) {
                count = std::countr_zero(eight.others) / 8;
                taken = (taken << (56 - 8 * count)) << 8;
            }
            if (digits + count > word_digits_max) {
                digits = word_digits_max + 1;
                break;
            }
            w = w * powers_of_ten[count] + value_of_eight(taken);
            digits += count;
            at += count;
            if (!all_eight) {
                fraction = after_point ? static_cast<int>(at - start) : 0;
                return static_cast<std::size_t>(at - start);
            }
        }
        while (at != end && is_digit(*at)) {
            ++at;
        }
        return static_cast<std::size_t>(at - start);
    }

    // The exponent's digits, after its e and sign.
    std::size_t take_exponent() {
        const bool negative = at[-1] == '-';
        const char* const start = at;
        int magnitude = 0;
        for (; at != end && is_digit(*at); ++at) {
            magnitude = magnitude < exponent_limit ? magnitude * 10 + (*at - '0') : magnitude;
        }
        exponent = negative ? -magnitude : magnitude;
        return static_cast<std::size_t>(at - start);
    }
};

// read_real by a cursor of the kind given.
template <class Cursor>
[[gnu::always_inline]] inline const char* read_real_by(const char* first, const char* end, double& value,
                                                      RealValue& result) {
    Cursor cursor{first, first, end};
    if (take_real_text(cursor) == 0) {
        return nullptr;
    }
    double magnitude = 0.0;
    if (cursor.digits > word_digits_max ||
        (cursor.w != 0 && !nearest_double(cursor.w, cursor.exponent - cursor.fraction, magnitude))) {
        result = convert_real(first, cursor.at, value);
        return cursor.at;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits |= static_cast<std::uint64_t>(*first == '-') << 63;
    std::memcpy(&value, &bits, sizeof value);
    result = RealValue::ok;
    return cursor.at;
}

}  // namespace real_reader_parts

// Reads the real whose text begins at first in [first, end) in one pass:
// the end of its text, as scan_real finds it, and its value, as
// convert_real gives it.
//
// Returns the end of the real's text, or null when no real begins at first.
// Outputs: result, ok or beyond; value, set when result is ok.
// Failure: none.
// Notes:
// 1. The text is taken by take_real_text, its significand's digits up to
//    eight at a time into one whole number; of a real of up to 19 digits
//    (leading zeros count), nearest_double (common/nearest_double.h) gives
//    the double, and where it cannot tell, convert_real does. A real of
//    more digits is converted by convert_real.
// 2. Few branches depend on the digits, so that a stream of arbitrary
//    numbers is read without many mispredicted ones.
// 3. The value is the one convert_real gives, and the text the one
//    scan_real takes, as cli_tests (a sample) and tools/number-identity
//    (a long run) check.
[[gnu::always_inline]] inline const char* read_real(const char* first, const char* end, double& value,
                                                   RealValue& result) {
    using namespace real_reader_parts;
    return end - first >= word_window ? read_real_by<WordCursor<true>>(first, end, value, result)
                                      : read_real_by<WordCursor<false>>(first, end, value, result);
}

}  // namespace twobody
