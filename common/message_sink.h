// Where the routines of the suite send the lines they would print besides
// their results: to the Messages record a caller gave for the length of a
// call, or, with none given, to standard output (the notices) and standard
// error (the fault lines) as the programs print them.
#pragma once

#include "common/messages.h"

namespace twobody {

// Records m in the record of the call under way on this thread or, when no
// call has given one, prints it with its line end: a notice on standard
// output, a fault line on standard error after flushing standard output.
void emit_message(Message m);

// For the length of one call: a record given (not null) has its count reset
// to 0 and receives every line emitted on this thread until the capture
// ends, those of the math functions included; the previous destination is
// then restored. A null record changes nothing, so a routine called with
// nullptr inside another's capture records into that capture's record.
struct MessageCapture {
    explicit MessageCapture(Messages* messages);
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    Messages* previous;
};

}  // namespace twobody
