// The deck reads of one program's layout on arbitrary bytes, checked against
// an independent reading of the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace twobody::fuzz {

// One read call of a driver, in deck order.
enum class DeckRead { three_reals, real, integer };

struct ReadSequence {
    const DeckRead* reads;
    int count;
};

// Writes data into a deck, makes the program's reads on it and checks every
// outcome against the reading rules, reading the bytes independently:
// - every value read is the double nearest to the text of the longest
//   match of the real syntax at its place (strtod and from_chars of that
//   slice), or the integer of its sign and digits;
// - the first value that cannot be read fails with the right fault (the
//   deck ends, no number begins there, a real beyond the doubles, an integer
//   beyond 16 bits, a text longer than deck_number_max), at the line and
//   column where the value stands, and
//   names what stands there; it and the values after it are left unset;
// - after the last value, the next read would begin right after its text.
// A broken rule aborts through property_broken.
void check_deck_reads(const std::uint8_t* data, std::size_t size, ReadSequence sequence);

}  // namespace twobody::fuzz
