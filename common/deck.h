// The input deck: the console dialogue that names and opens it, and the
// checked reads of its numbers.
//
// A deck is a text file of numbers separated by any whitespace. A real is of
// the syntax in common/real_syntax.h: an optional sign, decimal digits with
// an optional point (at least one digit), and an optional exponent: e or E,
// an optional sign and digits. It is taken by longest match and converted to
// the nearest double; the first character that does not fit stays unread. An integer is an optional sign and digits.
// The deck is read as a stream, only as far as the numbers a program needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/records.h"

namespace twobody {

// What each value of a program's deck means, in deck order, for the reports
// of a bad deck ("value 6 of 10, velocity z").
struct DeckLayout {
    const char* const* meanings;
    int count;
};

enum class DeckOpen {
    opened,
    no_name,        // standard input ended before any character of a name
    name_has_nul,   // the name holds a NUL byte, which no file name can
    name_too_long,  // the line holds more than deck_name_max bytes
    open_failed,    // the file could not be opened or is not readable
};

enum class DeckFault {
    none,
    ended,          // the deck ended before the value
    not_a_number,   // something that cannot begin a number stands there
    out_of_range,   // a real beyond the doubles, or an integer beyond 16 bits
    too_long,       // the number's text is longer than deck_number_max
    unreadable,     // the system failed to read the deck
};

inline constexpr std::size_t deck_buffer_size = 4096;

// The longest name the console dialogue takes, and the longest text of one
// number in a deck, in bytes: far above any real use, so that a stream
// without line ends or a number without end is refused in bounded memory.
inline constexpr std::size_t deck_name_max = 4096;
inline constexpr std::size_t deck_number_max = 512;

// An open deck and the progress of its reads. The first failed read is kept
// (fault, the value's place in the layout, where it stood and what was found
// there); every read after it does nothing.
struct Deck {
    DeckLayout layout{nullptr, 0};
    std::string name;
    int descriptor = -1;
    int system_error = 0;     // errno of a failed open or read

    char buffer[deck_buffer_size];
    std::size_t begin = 0;    // next unread byte
    std::size_t end = 0;      // end of the bytes in the buffer
    bool at_end = false;      // the file has no more bytes
    long line = 1;            // line and column of the next unread byte
    long column = 1;

    int values_read = 0;
    std::string token;        // text of the number being read

    DeckFault fault = DeckFault::none;
    int fault_value = 0;      // 1-based place of the failed value
    long fault_line = 0;
    long fault_column = 0;
    std::string found;        // the text found where the value was due
};

// The console dialogue: writes the prompt "Enter input file name: " and a
// line end, reads one line of standard input as the deck's name (all of it,
// blanks included, without its LF or CR LF line end), opens the file of that
// name for reading and writes "filename = NAME" and a line end, whether the
// open succeeded or not. A directory counts as a file that cannot be read.
//
// Outputs: deck, its name set and open for its reads when opened.
// Returns opened, or why the deck is not open.
// Failure: no_name, name_has_nul, name_too_long; open_failed with the
// reason in deck.system_error.
// Notes:
// 1. The name is read byte by byte, nothing beyond its line end: a deck
//    that is standard input itself (/dev/stdin, /proc/self/fd/0) is read
//    from the stream already open, from just after the name.
// 2. A line of more than deck_name_max bytes is name_too_long, found after
//    reading deck_name_max + 1 bytes of it; the rest is left unread.
DeckOpen open_input_deck(Deck& deck);

// How the read of the deck's name ended.
enum class NameRead {
    line,               // a line, or the last bytes of standard input
    ended_before_name,  // standard input ended before any byte
    too_long,           // the line holds more than deck_name_max bytes
};

// Step 2 of the console dialogue: reads one line of standard input as a
// deck's name.
//
// Outputs: name (empty before the call), the line without its LF or CR LF
// line end.
// Returns line, or how the read ended otherwise.
// Failure: ended_before_name; too_long for a line of more than
// deck_name_max bytes, found after deck_name_max + 2 bytes at most.
// Notes:
// 1. The line is read byte by byte, taking nothing after the LF, so that
//    a deck that is standard input itself is read on from there.
// 2. A failed read counts as the end of standard input.
NameRead read_deck_name(std::string& name);

// Opens the file of that name for reading as deck, with no dialogue: for
// callers that name their decks themselves.
//
// Inputs: name, the file's name. Outputs: deck, open for its reads.
// Returns opened, or why the deck is not open.
// Failure: name_has_nul; open_failed with the reason in deck.system_error.
// Notes:
// 1. A directory counts as a file that cannot be read.
DeckOpen open_deck_file(Deck& deck, const std::string& name);

// The layout of a program's deck.
//
// Inputs: meanings, the array of the meanings of its values in deck order.
// Returns the layout, which points into meanings.
// Failure: none.
template <std::size_t Count>
constexpr DeckLayout deck_layout(const char* const (&meanings)[Count]) {
    return DeckLayout{meanings, static_cast<int>(Count)};
}

// Opens a program's deck as the drivers do: gives deck its layout, runs the
// console dialogue (open_input_deck) and reports why the deck did not open
// (report_deck_open).
// Inputs: program, the program's name for its error line; layout, the
// meanings of the deck's values.
// Outputs: deck, open and ready for its reads.
// Returns true when the deck is open.
// Failure: false once the reason is written on standard error; the program
// then ends with failure_status.
bool open_program_deck(const char* program, DeckLayout layout, Deck& deck);

// Releases an open deck.
//
// Outputs: deck, closed; a deck not open is left as it is.
// Failure: none.
// Notes:
// 1. The programs leave theirs open until they end.
void close_deck(Deck& deck);

// Reads the next value of the deck as a real: the longest match of the real
// syntax after any whitespace, converted to the nearest double.
//
// Outputs: value, the real read; deck, past its text.
// Failure: value is left as it was and the first fault is kept in the deck
// (ended, not_a_number, out_of_range, too_long, unreadable, with its place
// and what was found); every read after a fault does nothing.
// Notes:
// 1. A number whose text runs beyond deck_number_max bytes is too_long,
//    found after deck_number_max + 1 bytes of it.
// 2. A real too small for a double reads as the nearest double, a zero or a
//    subnormal.
void read_real(Deck& deck, double& value);

// Three reads of a real (read_real), into first, second and third in turn.
//
// Outputs: first, second, third; deck, past their texts.
// Failure: as read_real; the reals after the first failed read are left as
// they were.
void read_three_reals(Deck& deck, double& first, double& second, double& third);

// Reads a state, six reals (read_real): the position, then the velocity, in
// the deck's units.
//
// Outputs: state; deck, past its texts. Failure: as read_three_reals.
void read_state(Deck& deck, StateVector& state);

// Reads an element set, six reals (read_real) in the order a, e, i, lan, w,
// m, in the deck's units (the angles in degrees).
//
// Outputs: elements; deck, past their texts. Failure: as read_three_reals.
void read_elements(Deck& deck, OrbitalElements& elements);

// Reads the next value of the deck as an integer: an optional sign and
// digits, after any whitespace.
//
// Outputs: value, the integer read; deck, past its text.
// Failure: as read_real; out_of_range for an integer outside
// -32768..32767, too_long for a text of more than deck_number_max bytes.
void read_integer(Deck& deck, std::int16_t& value);

// Whether a read of the deck has failed.
//
// Inputs: deck. Returns true once a read has failed.
// Failure: none.
bool deck_failed(const Deck& deck);

// Reports on standard error why open_input_deck did not open the deck.
//
// Inputs: program, the program's name; deck; result, what open_input_deck
// returned.
// Returns failure_status, or 0 for opened, which reports nothing.
// Failure: none; a failed write to standard error goes unreported.
// Notes:
// 1. An open that failed is reported through perror with the text
//    "Open error \n", followed by the system's reason; the others in one
//    line "PROGRAM: ...".
int report_deck_open(const char* program, const Deck& deck, DeckOpen result);

// Reports the first failed read of the deck on standard error, in one line:
// the program, the deck, the line and column, the value by its place and
// meaning, and what was found.
//
// Inputs: program, the program's name; deck, whose read has failed.
// Returns failure_status, or 0 for a deck whose reads have not failed,
// which reports nothing.
// Failure: none; a failed write to standard error goes unreported.
int report_deck_fault(const char* program, const Deck& deck);

// Opens a program's deck and reads it as the drivers do: open_program_deck,
// then reads(deck), then report_deck_fault when a read failed.
// Inputs: program, the program's name for its error lines; layout, the
// meanings of the deck's values; reads, a callable void(Deck&) that makes
// the program's reads in deck order, into the caller's variables.
// Returns true when the deck opened and every read succeeded.
// Failure: false once the reason is written on standard error; the program
// then ends with failure_status.
// Notes:
// 1. The deck is left open, as the programs leave theirs until they end.
template <class Reads>
bool read_program_deck(const char* program, DeckLayout layout, Reads reads) {
    Deck deck;
    if (!open_program_deck(program, layout, deck)) {
        return false;
    }
    reads(deck);
    if (deck_failed(deck)) {
        report_deck_fault(program, deck);
        return false;
    }
    return true;
}

}  // namespace twobody
