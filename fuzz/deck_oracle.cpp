/*
 * Runs the deck reader and a second, separately written reading over the same bytes, and aborts at
 * the first difference. check_deck_reads loads the bytes into a memory file, makes all the reads
 * of the layout, and only then walks the text value by value: it skips blanks, notes the place,
 * matches the longest number there and compares value or fault with what the reader left. The walk
 * ends at the first value that should fail, or after the last one with a check of the reader's
 * position. The memory file is shared by all runs, so loading a deck replaces the bytes of the one
 * before.
 */
#include "fuzz/deck_oracle.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/deck.h"
#include "common/report.h"
#include "fuzz/fuzz_support.h"

namespace twobody::fuzz {

namespace {

// Bounds the value arrays and value_names alike. The layout of propagate takes ten values, that of
// seven_reals seven.
constexpr int most_values = 16;
// Stands in every value a read has not set; no text reads as this NaN.
constexpr std::uint64_t unset_bits = 0x7ff8'0000'dead'beefULL;
constexpr std::int16_t unset_integer = -12345;

const char* const value_names[most_values] = {
    "value 1",  "value 2",  "value 3",  "value 4",  "value 5",  "value 6",  "value 7",  "value 8",
    "value 9",  "value 10", "value 11", "value 12", "value 13", "value 14", "value 15", "value 16"};

// A place in the input and its line and column (both from 1; a line feed
// starts a new line, every other byte is one column).
struct Place {
    // Counts from 0, unlike line and column.
    std::size_t offset;
    long line;
    long column;
};

Place place_of(std::string_view text, std::size_t offset) {
    Place place{offset, 1, 1};
    for (std::size_t k = 0; k < offset; ++k) {
        if (text[k] == '\n') {
            place.line += 1;
            place.column = 1;
        } else {
            place.column += 1;
        }
    }
    return place;
}

// strchr also finds the terminator of its string, so without the second test a zero byte would
// pass for a blank.
bool blank(char c) {
    return std::strchr(" \t\n\r\v\f", c) != nullptr && c != '\0';
}

bool decimal(char c) {
    return c >= '0' && c <= '9';
}

// The longest prefix of text that is a real, by a state machine over the
// syntax: sign, digits, point, digits (one digit at least), exponent.
std::size_t real_match(std::string_view text) {
    // A number may end in whole, fraction or e_digits. bare_point is a point with no digit before
    // it, which keeps "." from being a real, while "5." goes from whole to fraction and is one.
    enum State { start, sign, whole, bare_point, fraction, e_mark, e_sign, e_digits, stuck };
    State state = start;
    std::size_t longest = 0;
    for (std::size_t k = 0; k < text.size() && state != stuck; ++k) {
        const char c = text[k];
        const bool digit = decimal(c);
        const bool plus_minus = c == '+' || c == '-';
        const bool e = c == 'e' || c == 'E';
        switch (state) {
        case start: state = plus_minus ? sign : digit ? whole : c == '.' ? bare_point : stuck; break;
        case sign: state = digit ? whole : c == '.' ? bare_point : stuck; break;
        case whole: state = digit ? whole : c == '.' ? fraction : e ? e_mark : stuck; break;
        case bare_point: state = digit ? fraction : stuck; break;
        case fraction: state = digit ? fraction : e ? e_mark : stuck; break;
        case e_mark: state = plus_minus ? e_sign : digit ? e_digits : stuck; break;
        case e_sign: state = digit ? e_digits : stuck; break;
        case e_digits: state = digit ? e_digits : stuck; break;
        case stuck: break;
        }
        // Only a state where a number may end moves the match on, so an unfinished exponent is
        // given back: "1.5e+" matches 3 characters, "1.5".
        if (state == whole || state == fraction || state == e_digits) {
            longest = k + 1;
        }
    }
    return longest;
}

// The longest prefix of text that is an integer: a sign and digits.
std::size_t integer_match(std::string_view text) {
    std::size_t k = 0;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        k += 1;
    }
    const std::size_t first_digit = k;
    while (k < text.size() && decimal(text[k])) {
        k += 1;
    }
    // A sign with no digit after it is no match at all, not a match of length 1.
    return k == first_digit ? 0 : k;
}

// Compares bits because == would call 0.0 and -0.0 equal, and would never find the unset NaN equal
// to itself.
bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

double unset_real() {
    double value;
    std::memcpy(&value, &unset_bits, sizeof value);
    return value;
}

// What the independent reading expects of one value.
struct Expected {
    // With none, the number is in real or in integer, according to which function filled this in.
    DeckFault fault;
    Place place;           // where the value stands (or the deck ends)
    // Equal to place.offset when no number begins there.
    std::size_t end;       // offset just after its text
    double real;
    std::int16_t integer;
};

// The real at the front of text[from..]: the nearest double, by strtod,
// confirmed by from_chars where that gives a value.
Expected expect_real(std::string_view text, Place place) {
    Expected expected{DeckFault::none, place, place.offset, 0.0, 0};
    const std::size_t length = real_match(text.substr(place.offset));
    if (length == 0) {
        expected.fault = DeckFault::not_a_number;
        return expected;
    }
    expected.end = place.offset + length;
    // Tested before the conversion, so a text that is both too long and out of range counts as too
    // long.
    if (length > deck_number_max) {
        expected.fault = DeckFault::too_long;
        return expected;
    }
    // The copy ends where the match ends, so strtod cannot read on under its own wider syntax: of
    // "0x10" the match is "0", while strtod given the whole text would take a hexadecimal number.
    const std::string slice(text.substr(place.offset, length));
    char* stop = nullptr;
    errno = 0;
    const double nearest = std::strtod(slice.c_str(), &stop);
    if (stop != slice.c_str() + slice.size()) {
        property_broken("strtod took %td of the %zu characters of the real \"%s\" at line %ld, column %ld",
                        stop - slice.c_str(), slice.size(), slice.c_str(), place.line, place.column);
    }
    // Only overflow is a fault, as in "1e999". A real too small for a double goes on with the zero
    // or subnormal that strtod gives.
    if (std::isinf(nearest)) {
        expected.fault = DeckFault::out_of_range;
        return expected;
    }
    // from_chars takes a leading minus but no leading plus.
    const char* digits = slice.c_str() + (slice[0] == '+' ? 1 : 0);
    double other = 0.0;
    const auto [end, error] = std::from_chars(digits, slice.c_str() + slice.size(), other);
    // On underflow from_chars may report an error and leave no value; the result of strtod then
    // stands alone.
    if (error == std::errc{} && (end != slice.c_str() + slice.size() || !same_bits(other, nearest))) {
        property_broken("strtod and from_chars disagree on \"%s\": %a and %a", slice.c_str(), nearest, other);
    }
    expected.real = nearest;
    return expected;
}

Expected expect_integer(std::string_view text, Place place) {
    Expected expected{DeckFault::none, place, place.offset, 0.0, 0};
    const std::size_t length = integer_match(text.substr(place.offset));
    if (length == 0) {
        expected.fault = DeckFault::not_a_number;
        return expected;
    }
    expected.end = place.offset + length;
    if (length > deck_number_max) {
        expected.fault = DeckFault::too_long;
        return expected;
    }
    std::string_view digits = text.substr(place.offset, length);
    const bool negative = digits[0] == '-';
    if (digits[0] == '+' || digits[0] == '-') {
        digits.remove_prefix(1);
    }
    // Leading zeros go before the digits are counted, so "0000042" is 42 and not a number of seven
    // digits. The last digit stays, so that "000" is still 0.
    while (digits.size() > 1 && digits[0] == '0') {
        digits.remove_prefix(1);
    }
    long magnitude = 0;
    // Six digits fit any long. With the zeros gone, seven or more mean at least 1000000, which is
    // out of range with either sign, so the exact value does not matter.
    if (digits.size() <= 6) {
        for (const char c : digits) {
            magnitude = magnitude * 10 + (c - '0');
        }
    } else {
        magnitude = 1000000;
    }
    // The sign is applied before the range test, since the range is uneven: "-32768" is accepted,
    // "32768" is out of range.
    const long value = negative ? -magnitude : magnitude;
    if (value < -32768 || value > 32767) {
        expected.fault = DeckFault::out_of_range;
        return expected;
    }
    expected.integer = static_cast<std::int16_t>(value);
    return expected;
}

// A deck whose bytes are data, in a memory file opened once.
void load_deck(Deck& deck, const std::uint8_t* data, std::size_t size) {
    static const int descriptor = ::memfd_create("deck", 0);
    // Truncating first keeps the tail of a longer earlier input out of this deck. pwrite does not
    // move the file offset, and earlier reads may have, hence the lseek back to the start.
    if (descriptor < 0 || ::ftruncate(descriptor, 0) != 0 ||
        (size > 0 && ::pwrite(descriptor, data, size, 0) != static_cast<ssize_t>(size)) ||
        ::lseek(descriptor, 0, SEEK_SET) != 0) {
        property_broken("cannot set up the deck file: %s", std::strerror(errno));
    }
    deck.name = "fuzz.deck";
    deck.descriptor = descriptor;
}

// For messages only: shows at most 40 bytes, with each unprintable one as an escape, so a line
// feed appears as \x0A.
std::string printable(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, 40)) {
        if (c >= 0x20 && c <= 0x7e) {
            shown += c;
        } else {
            char escape[8];
            // Without the cast, a byte of 0x80 or more could be sign-extended and print as eight
            // hex digits.
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
            shown += escape;
        }
    }
    return shown;
}

// A report of a bad value names what stands at its place: the quoted text
// from there, or the byte there when it is not printable.
void check_found(const Deck& deck, std::string_view text, const Expected& expected) {
    // Needs a byte at the place. That holds for not_a_number, which is expected only where the
    // text has not ended.
    const unsigned char first = static_cast<unsigned char>(text[expected.place.offset]);
    // The range starts above the space because blanks were skipped before the place was taken.
    if (first >= 0x21 && first <= 0x7e) {
        const std::string start = std::string("\"") + static_cast<char>(first);
        if (deck.found.rfind(start, 0) != 0) {
            property_broken("value %d at line %ld, column %ld: found %s does not begin with what stands "
                            "there (%s)",
                            deck.fault_value, expected.place.line, expected.place.column, deck.found.c_str(),
                            printable(text.substr(expected.place.offset)).c_str());
        }
    } else {
        char byte[24];
        std::snprintf(byte, sizeof byte, "the byte 0x%02X", first);
        if (deck.found != byte) {
            property_broken("value %d at line %ld, column %ld: found %s, not %s", deck.fault_value,
                            expected.place.line, expected.place.column, deck.found.c_str(), byte);
        }
    }
}

}  // namespace

void check_deck_reads(const std::uint8_t* data, std::size_t size, ReadSequence sequence) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The reads, as the driver makes them, into values that start unset.
    Deck deck;
    std::vector<DeckRead> kinds;  // one entry per value
    // Turns calls into values: the six reads of propagate become ten entries, reals at 0 to 8 and
    // the integer at 9.
    for (int k = 0; k < sequence.count; ++k) {
        const int values = sequence.reads[k] == DeckRead::three_reals ? 3 : 1;
        for (int v = 0; v < values; ++v) {
            kinds.push_back(sequence.reads[k] == DeckRead::integer ? DeckRead::integer : DeckRead::real);
        }
    }
    const int count = static_cast<int>(kinds.size());
    if (count > most_values) {
        property_broken("the layout has %d values, more than %d", count, most_values);
    }
    deck.layout = DeckLayout{value_names, count};
    load_deck(deck, data, size);
    // Both arrays are indexed by value number, so each value has a slot in both and the one of the
    // other kind should stay unset.
    double reals[most_values];
    std::int16_t integers[most_values];
    for (int v = 0; v < most_values; ++v) {
        reals[v] = unset_real();
        integers[v] = unset_integer;
    }
    int next = 0;
    // The calls go on after a fault, and next advances regardless, so that the check below also
    // covers reads made on a deck that has already failed.
    for (int k = 0; k < sequence.count; ++k) {
        switch (sequence.reads[k]) {
        case DeckRead::three_reals:
            read_three_reals(deck, reals[next], reals[next + 1], reals[next + 2]);
            next += 3;
            break;
        case DeckRead::real:
            read_real(deck, reals[next]);
            next += 1;
            break;
        case DeckRead::integer:
            read_integer(deck, integers[next]);
            next += 1;
            break;
        }
    }

    // The independent reading, value by value.
    std::size_t offset = 0;
    for (int v = 0; v < count; ++v) {
        while (offset < text.size() && blank(text[offset])) {
            offset += 1;
        }
        const Place place = place_of(text, offset);
        Expected expected{DeckFault::ended, place, offset, 0.0, 0};
        if (offset < text.size()) {
            expected = kinds[v] == DeckRead::real ? expect_real(text, place) : expect_integer(text, place);
        }

        if (expected.fault != DeckFault::none) {
            if (deck.fault != expected.fault || deck.fault_value != v + 1 || deck.fault_line != place.line ||
                deck.fault_column != place.column) {
                property_broken("value %d at line %ld, column %ld (\"%s\"): expected fault %d there, the "
                                "reader has fault %d at value %d, line %ld, column %ld",
                                v + 1, place.line, place.column, printable(text.substr(offset)).c_str(),
                                static_cast<int>(expected.fault), static_cast<int>(deck.fault),
                                deck.fault_value, deck.fault_line, deck.fault_column);
            }
            if (expected.fault == DeckFault::not_a_number) {
                check_found(deck, text, expected);
            }
            // Starts at the failed value itself; those before it were compared in earlier rounds.
            for (int later = v; later < count; ++later) {
                if (!same_bits(reals[later], unset_real()) || integers[later] != unset_integer) {
                    property_broken("value %d was set although the read of value %d failed", later + 1, v + 1);
                }
            }
            if (report_deck_fault("fuzz", deck) != failure_status) {
                property_broken("the report of a bad deck does not give the failure status");
            }
            return;
        }

        const bool same = kinds[v] == DeckRead::real ? same_bits(reals[v], expected.real)
                                                      : integers[v] == expected.integer;
        // All reads are already made, so a fault at a later value may be present and is judged
        // when the loop gets there.
        if (deck.fault != DeckFault::none && deck.fault_value <= v + 1) {
            property_broken("value %d at line %ld, column %ld (\"%s\") is a number, but the reader failed "
                            "with fault %d at line %ld, column %ld",
                            v + 1, place.line, place.column, printable(text.substr(offset)).c_str(),
                            static_cast<int>(deck.fault), deck.fault_line, deck.fault_column);
        }
        if (!same) {
            property_broken("value %d at line %ld, column %ld: \"%s\" reads as %a (integer %d), expected %a "
                            "(integer %d)",
                            v + 1, place.line, place.column,
                            printable(text.substr(offset, expected.end - offset)).c_str(), reals[v],
                            integers[v], expected.real, expected.integer);
        }
        // No blank is needed between numbers: "1-2" gives 1, then -2.
        offset = expected.end;
    }

    // Catches a fault recorded at a value number beyond the layout, which the loop lets pass.
    if (deck_failed(deck)) {
        property_broken("every value is a number, but the reader failed at value %d", deck.fault_value);
    }
    const Place after = place_of(text, offset);
    if (deck.line != after.line || deck.column != after.column) {
        property_broken("after the last value, the next read would begin at line %ld, column %ld, not at "
                        "line %ld, column %ld",
                        deck.line, deck.column, after.line, after.column);
    }
}

}  // namespace twobody::fuzz
