// The rows the command writes on standard output, in one of three formats,
// and the notes it writes on standard error.
//
// text:  the values in the suite's real field, separated by one blank, one
//        row a line, so that they carry into the programs' decks; notices
//        and fault lines go to standard error as notes.
// csv:   a header row naming the columns, then the values as the shortest
//        text that reads back to the same double (see write_shortest),
//        angles brought into [0, 360), separated by commas; the
//        notices and fault lines of a row, by their short names joined with
//        ";", in a last column "notices" (empty when there are none).
// jsonl: one JSON object a line, the values as in csv under the column
//        names, and "notices" as an array of the short names.
#pragma once

#include <string>

#include "common/messages.h"

namespace twobody {

enum class OutputFormat { text, csv, jsonl };

// The columns of the rows of one subcommand, and whether a notices column
// follows them. Bit k of angles marks column k as an angle in degrees,
// written in [0, 360) in csv and jsonl (see angle_in_turn).
struct OutputLayout {
    const char* const* names;
    int count;
    bool notices;
    unsigned angles = 0;
};

// The short name of a notice or a fault line in csv and jsonl:
// "parabolic", "equatorial", "perigee-undefined", "not-elliptic",
// "sqrt-domain", "pow-domain", "acos-domain", "atan2-domain", "sin-tloss",
// "cos-tloss".
const char* message_name(Message m);

// A failed write is noted as it happens (output_failed of common/report.h
// then says so and keeps the reason).

// Writes the header row of csv; nothing for the other formats.
void write_header(OutputFormat format, const OutputLayout& layout);

// Writes one row: layout.count finite values and, for csv and jsonl when the
// layout has them, the notices of messages (null for none).
void write_row(OutputFormat format, const OutputLayout& layout, const double* values,
               const Messages* messages);

// Writes the lines of messages on standard error as notes of the record at
// where ("twobody: WHERE: note: lan is undefined; orbit is equatorial.",
// "twobody: WHERE: acos: DOMAIN error"; no "WHERE: " when where is empty),
// after flushing standard output.
void write_notes(const std::string& where, const Messages& messages);

// Writes "twobody: WHERE: message" on standard error after flushing
// standard output ("twobody: message" when where is empty).
void write_error(const std::string& where, const std::string& message);

}  // namespace twobody
