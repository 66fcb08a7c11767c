// Where the routines of the suite send the lines they would print besides
// their results: to the Messages record a caller gave for the length of a
// call, or, with none given, to standard output (the notices) and standard
// error (the fault lines) as the programs print them.
#pragma once

#include "common/messages.h"

namespace twobody {

// Gives out one message: records it in the record of the call under way on
// this thread or, when no call has given one, prints it.
//
// Inputs: m, the message.
// Failure: none; a failed write goes unreported (output_failed finds one
// on standard output).
// Notes:
// 1. Printed, a notice goes to standard output and a fault line to
//    standard error after flushing standard output, each with its line end
//    in one write, so that lines from several threads never tear.
// 2. A record full to messages_capacity counts the message without
//    keeping it.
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
