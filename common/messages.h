// The lines a routine of the suite would print besides its results (the
// notices of degenerate geometry and of a refused element set on standard
// output, the fault lines of the math functions on standard error), as data.
// A routine that can print such lines takes a last argument Messages*: left
// null, it prints them as the programs do; given a record, it prints nothing
// and records them there instead, in the order they arose.
#pragma once

namespace twobody {

// One line a routine would print besides its results.
enum class Message {
    parabolic_notice,     // "a is infinite; orbit is parabolic "                  (stdout)
    equatorial_notice,    // "lan is undefined; orbit is equatorial. "              (stdout)
    perigee_notice,       // "e or node vec is zero; arg of perigee is undefined "  (stdout)
    not_elliptic_notice,  // "Input orbit is not elliptic. "                        (stdout)
    sqrt_domain,          // "sqrt: DOMAIN error"                                   (stderr)
    pow_domain,           // "pow: DOMAIN error"                                    (stderr)
    acos_domain,          // "acos: DOMAIN error"                                   (stderr)
    atan2_domain,         // "atan2: DOMAIN error"                                  (stderr)
    sin_tloss,            // "sin: TLOSS error"                                     (stderr)
    cos_tloss,            // "cos: TLOSS error"                                     (stderr)
};

// How many lines a Messages record keeps.
inline constexpr int messages_capacity = 16;

// The lines of one call, in the order they arose; fixed capacity, nothing
// allocated. count is the number of lines the call gave: the first
// messages_capacity of them are in items, the ones beyond are counted only.
struct Messages {
    int count;
    Message items[messages_capacity];
};

// The line of a message as the programs print it.
//
// Inputs: m, the message.
// Returns the text, without its line end (the notices keep their trailing
// blank), a string that lives as long as the program.
// Failure: none; a value outside the enumeration gives "".
const char* message_text(Message m);

// Whether a message is a notice or the fault line of a math function.
//
// Inputs: m, the message.
// Returns true for the four notices, which the programs print on standard
// output; false for the fault lines of the math functions, which they print
// on standard error.
// Failure: none.
bool message_is_notice(Message m);

}  // namespace twobody
