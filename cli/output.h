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

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/messages.h"

namespace twobody {

enum class OutputFormat { text, csv, jsonl };

// The columns of the rows of one subcommand, and whether a notices column
// follows them. Bit k of angles marks column k as an angle in degrees,
// written in [0, 360) in csv and jsonl (see angle_in_turn). Bit k of
// repeats marks column k as one whose value is often the row before's (a
// stream's time): in csv and jsonl its text is kept on each thread and
// copied while the value repeats. Columns are at most 32.
struct OutputLayout {
    const char* const* names;
    int count;
    bool notices;
    unsigned angles = 0;
    unsigned repeats = 0;
};

// The short name of a notice or a fault line in csv and jsonl.
//
// Inputs: m. Returns "parabolic", "equatorial", "perigee-undefined",
// "not-elliptic", "sqrt-domain", "pow-domain", "acos-domain",
// "atan2-domain", "sin-tloss" or "cos-tloss".
// Failure: none.
const char* message_name(Message m);

// The writes below note a failed write as it happens: output_failed of
// common/report.h then says so and keeps the reason.

// Writes the header row of csv; nothing for the other formats.
//
// Inputs: format; layout, the columns.
// Failure: as noted above.
void write_header(OutputFormat format, const OutputLayout& layout);

// Writes one row on standard output, or into the capture of this thread.
//
// Inputs: format; layout; values, layout.count finite values in the units
// of the columns; messages, whose notices the row carries for csv and
// jsonl when the layout has them (null for none).
// Failure: as noted above.
void write_row(OutputFormat format, const OutputLayout& layout, const double* values,
               const Messages* messages);

// Writes the lines of messages on standard error as notes of a record,
// after flushing standard output.
//
// Inputs: where, the record's place ("" for none); messages.
// Failure: as noted above.
// Notes:
// 1. The lines read "twobody: WHERE: note: lan is undefined; orbit is
//    equatorial." and "twobody: WHERE: acos: DOMAIN error"; with no
//    "WHERE: " when where is empty.
void write_notes(const std::string& where, const Messages& messages);

// Writes an error line "twobody: WHERE: message" on standard error after
// flushing standard output ("twobody: message" when where is empty).
//
// Inputs: where, the record's place ("" for none); message.
// Failure: as noted above.
void write_error(const std::string& where, const std::string& message);

// The output of a part of a run computed on another thread: its rows, notes
// and error lines in the order they were written, kept until the run's
// thread writes them after those of the parts before it.
struct CapturedOutput {
    struct Piece {
        std::size_t end;  // the end of the piece's bytes in text
        bool to_error;    // for standard error; for standard output otherwise
    };
    // Bytes kept one after another in a buffer that grows and keeps its room
    // when emptied, so that a row can be put together in place at the end.
    class Bytes {
    public:
        const char* data() const { return bytes_.get(); }
        std::size_t size() const { return size_; }
        void clear() { size_ = 0; }
        void append(const char* bytes, std::size_t length);
        // Room for length bytes after those kept; keep_until(end) keeps
        // those of them before end.
        char* room(std::size_t length);
        void keep_until(const char* end) { size_ = static_cast<std::size_t>(end - bytes_.get()); }

    private:
        std::unique_ptr<char[]> bytes_;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
    };
    Bytes text;
    std::vector<Piece> pieces;
};

// While an OutputCapture lives, what write_row, write_notes and write_error
// write on its thread goes into its CapturedOutput, not to the standard
// streams.
class OutputCapture {
public:
    explicit OutputCapture(CapturedOutput& into);
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

private:
    CapturedOutput* outer_;
};

// Whether what this thread writes goes into a capture.
//
// Returns true while an OutputCapture lives on this thread.
// Failure: none.
bool output_captured();

// Whether a write of this thread's rows has failed.
//
// Returns output_failed(), or false while the rows are captured.
// Failure: none.
bool rows_failed();

// Writes what was captured to the standard streams, in order, as the
// writes would have written it (standard output flushed before each piece
// for standard error).
//
// Outputs: output, emptied, keeping its room.
// Returns true when all of it was written.
// Failure: false, stopping at a write to standard output that fails (see
// output_failed).
bool write_captured_output(CapturedOutput& output);

}  // namespace twobody
