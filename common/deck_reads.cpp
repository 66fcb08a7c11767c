#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/deck.h"
#include "common/real_syntax.h"
#include "common/report.h"

namespace twobody {

namespace {

constexpr int no_byte = -1;                 // the deck ended, or could not be read
constexpr long smallest_integer = -32768;
constexpr long largest_integer = 32767;

bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// Makes count unread bytes available in the buffer, or as many as the file
// still has. A failed read of the file is kept in deck.system_error.
void fill(Deck& deck, std::size_t count) {
    while (deck.end - deck.begin < count && !deck.at_end && deck.system_error == 0) {
        if (deck.begin > 0) {
            std::memmove(deck.buffer, deck.buffer + deck.begin, deck.end - deck.begin);
            deck.end -= deck.begin;
            deck.begin = 0;
        }
        const ssize_t got = ::read(deck.descriptor, deck.buffer + deck.end, deck_buffer_size - deck.end);
        if (got < 0) {
            if (errno != EINTR) {
                deck.system_error = errno;
            }
        } else if (got == 0) {
            deck.at_end = true;
        } else {
            deck.end += static_cast<std::size_t>(got);
        }
    }
}

// The unread byte offset places ahead, or no_byte.
int peek(Deck& deck, std::size_t offset) {
    fill(deck, offset + 1);
    if (deck.end - deck.begin <= offset) {
        return no_byte;
    }
    return static_cast<unsigned char>(deck.buffer[deck.begin + offset]);
}

// Passes over the next byte, appending it to the token when keep is set.
void take(Deck& deck, bool keep) {
    const char c = deck.buffer[deck.begin];
    deck.begin += 1;
    if (keep) {
        deck.token += c;
    }
    if (c == '\n') {
        deck.line += 1;
        deck.column = 1;
    } else {
        deck.column += 1;
    }
}

// What stands where a value was due: the text taken so far and the printable
// bytes after it, up to the next whitespace.
std::string describe_found(Deck& deck) {
    std::string text = deck.token;
    for (std::size_t offset = 0; text.size() <= shown_text_limit; ++offset) {
        const int c = peek(deck, offset);
        if (c == no_byte || is_space(c)) {
            break;
        }
        if (c < 0x21 || c > 0x7e) {
            if (text.empty()) {
                char byte[16];
                std::snprintf(byte, sizeof byte, "the byte 0x%02X", static_cast<unsigned>(c));
                return byte;
            }
            break;
        }
        text += static_cast<char>(c);
    }
    return quoted_text(text);
}

void fail(Deck& deck, DeckFault fault, long line, long column, std::string found) {
    deck.fault = fault;
    deck.fault_value = deck.values_read;
    deck.fault_line = line;
    deck.fault_column = column;
    deck.found = std::move(found);
}

// Starts the next value of the layout: counts it and skips the whitespace in
// front of it. False when an earlier read failed or the deck cannot be read.
bool begin_value(Deck& deck) {
    if (deck.fault != DeckFault::none) {
        return false;
    }
    deck.values_read += 1;
    deck.token.clear();
    for (int c = peek(deck, 0); c != no_byte && is_space(c); c = peek(deck, 0)) {
        take(deck, false);
    }
    return true;
}

// Ends a value whose first byte could not be had: the deck ended there or
// could not be read.
void fail_missing(Deck& deck, long line, long column) {
    if (deck.system_error != 0) {
        fail(deck, DeckFault::unreadable, line, column, "");
    } else {
        fail(deck, DeckFault::ended, line, column, "");
    }
}

// Whether the token has grown beyond the longest number a deck may hold;
// the reads take no byte more once it has.
bool token_too_long(const Deck& deck) {
    return deck.token.size() > deck_number_max;
}

// The deck's unread bytes as a cursor of the real syntax: the bytes it takes
// go into the token, and it is full once the token is too long.
struct DeckCursor {
    Deck& deck;

    int peek(std::size_t offset) const { return twobody::peek(deck, offset); }
    void take() { twobody::take(deck, true); }
    bool full() const { return token_too_long(deck); }
    std::size_t take_digits(RealPart) { return take_each_digit(*this); }
};

void fail_too_long(Deck& deck, long line, long column) {
    fail(deck, DeckFault::too_long, line, column,
         quoted_text(deck.token) + " runs beyond " + std::to_string(deck_number_max) +
             " characters, the most a number may have");
}

}  // namespace

void read_real(Deck& deck, double& value) {
    if (!begin_value(deck)) {
        return;
    }
    const long line = deck.line;
    const long column = deck.column;
    if (peek(deck, 0) == no_byte) {
        fail_missing(deck, line, column);
        return;
    }

    DeckCursor cursor{deck};
    if (take_real_text(cursor) == 0) {
        if (deck.system_error != 0) {
            fail(deck, DeckFault::unreadable, line, column, "");
        } else {
            fail(deck, DeckFault::not_a_number, line, column, describe_found(deck));
        }
        return;
    }
    if (deck.system_error != 0) {
        fail(deck, DeckFault::unreadable, line, column, "");
        return;
    }
    if (token_too_long(deck)) {
        fail_too_long(deck, line, column);
        return;
    }

    const char* const text = deck.token.data();
    if (convert_real(text, text + deck.token.size(), value) == RealValue::beyond) {
        fail(deck, DeckFault::out_of_range, line, column,
             quoted_text(deck.token) + " is beyond the range of doubles");
    }
}

void read_three_reals(Deck& deck, double& first, double& second, double& third) {
    read_real(deck, first);
    read_real(deck, second);
    read_real(deck, third);
}

void read_state(Deck& deck, StateVector& state) {
    read_three_reals(deck, state.rx, state.ry, state.rz);
    read_three_reals(deck, state.vx, state.vy, state.vz);
}

void read_elements(Deck& deck, OrbitalElements& elements) {
    read_three_reals(deck, elements.a, elements.e, elements.i);
    read_three_reals(deck, elements.lan, elements.w, elements.m);
}

void read_integer(Deck& deck, std::int16_t& value) {
    if (!begin_value(deck)) {
        return;
    }
    const long line = deck.line;
    const long column = deck.column;
    const int c = peek(deck, 0);
    if (c == no_byte) {
        fail_missing(deck, line, column);
        return;
    }
    const bool negative = c == '-';
    if (c == '+' || c == '-') {
        take(deck, true);
    }

    // The magnitude stops growing once it is out of range; the digits are
    // still taken, so that the report shows the whole number.
    long magnitude = 0;
    std::size_t digits = 0;
    while (!token_too_long(deck) && is_digit(peek(deck, 0))) {
        if (magnitude <= largest_integer + 1) {
            magnitude = magnitude * 10 + (deck.buffer[deck.begin] - '0');
        }
        take(deck, true);
        digits += 1;
    }
    if (deck.system_error != 0) {
        fail(deck, DeckFault::unreadable, line, column, "");
        return;
    }
    if (digits == 0) {
        fail(deck, DeckFault::not_a_number, line, column, describe_found(deck));
        return;
    }
    if (token_too_long(deck)) {
        fail_too_long(deck, line, column);
        return;
    }
    const long signed_value = negative ? -magnitude : magnitude;
    if (signed_value < smallest_integer || signed_value > largest_integer) {
        fail(deck, DeckFault::out_of_range, line, column,
             quoted_text(deck.token) + " is outside the integer range -32768 to 32767");
        return;
    }
    value = static_cast<std::int16_t>(signed_value);
}

bool deck_failed(const Deck& deck) {
    return deck.fault != DeckFault::none;
}

}  // namespace twobody
