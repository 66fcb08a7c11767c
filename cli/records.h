// The records of the command: the numbers of one record given as arguments,
// or many records streamed from a file or standard input, one a line.
//
// A line holds fields separated by blanks (spaces, tabs) or by a comma with
// any blanks around it; two commas in a row hold an empty field. A "#" that
// begins a field ends the line's content, so blank lines, comment lines and
// comments after the numbers are all passed over; a CR before the line end
// is not part of the line. Each field of a record is a real (see
// read_number).
//
// The first line with content may be a header instead: a line whose first
// field does not begin as a number (a sign, a digit or a point) names the
// columns. The values of each record are then taken from the columns of
// those names, in any order, and the other columns (numbers or not) are
// passed over, so the CSV the command writes can be read back. A name may
// stand in double quotes and matches in any case ("RX" and "rx" name rx), as
// spreadsheets write them; a byte-order mark at the start of the input is
// passed over. Without a header each line holds exactly the values of a
// record, in order (its optional last values, see RecordLayout, may be left
// out).
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace twobody {

// The values of one record, named as the columns that hold them. The last
// `optional` of them may be left out of a record (of a line without a
// header, of the arguments, or of the header's columns); a value left out
// keeps what the caller put in values.
struct RecordLayout {
    const char* const* names;
    int count;
    int optional = 0;
    // Values after count that only a header's column of their name gives,
    // into values[count + k]; a plain line or the arguments never hold
    // them, and a header without the column leaves what the caller put in.
    const char* const* header_extras = nullptr;
    int header_extra_count = 0;
};

inline constexpr int record_values_max = 8;      // values a layout may have
inline constexpr int header_fields_max = 64;     // columns a header may name
inline constexpr std::size_t record_line_max = 65536;  // bytes of a line

// Where a record that was read stands: a line of a stream or an argument,
// kept as its number and given as text (record_place_text) only when a
// message names it, so that a record read forms no text.
struct RecordLabel {
    const std::string* file = nullptr;  // the stream's name ("" for standard input); null for the arguments
    long number = 0;                    // the line, or the argument K; 0 for the one record of the arguments
};

// The text of a record's place.
//
// Inputs: label. Returns "LINE" or "FILE:LINE" for a stream's line,
// "argument K" for an argument, "" for the one record of the arguments.
// Failure: none.
std::string record_place_text(const RecordLabel& label);

// Where a record stands and, when it is bad, why.
struct RecordPlace {
    RecordLabel record;   // the record read
    std::string where;    // a fault's: "LINE:COLUMN", "FILE:LINE:COLUMN" or "argument K"
    std::string message;  // what was expected and what was found
    // A fault after which no record can be read: a header without a needed
    // column, a line too long, a failed read. A bad record line is not one.
    bool ends_stream = false;
};

// A stream of records being read. The lines are read through a buffer of
// fixed size: memory does not grow with the input.
struct RecordStream {
    int descriptor = 0;
    std::string name;            // the file's name; empty for standard input
    char buffer[record_line_max + 2];  // the longest line and its CR LF
    std::size_t begin = 0;       // first byte not yet taken
    std::size_t end = 0;         // end of the bytes in the buffer
    bool at_end = false;         // the input has no more bytes
    int system_error = 0;        // errno of a failed read
    long line = 0;               // number of the last line taken
    bool content_seen = false;   // a line with content (header or record) came
    int header_fields = 0;       // fields of a header; 0 without one
    int field_of[record_values_max] = {};  // the header column of each value
};

// What a read gave: a record, the end of the input, a bad record, or (when
// the read may not wait) no whole line yet in the buffer.
enum class RecordRead { record, end, fault, pending };

// Whether a read may wait for more input: may_wait; no_wait, which reads
// nothing from the input; if_ready, which reads the input only when it has
// bytes that can be read at once (a file always has).
enum class InputWait { may_wait, no_wait, if_ready };

// Makes a stream read standard input.
//
// Outputs: stream, reading standard input.
// Failure: none.
void open_standard_input(RecordStream& stream);

// Opens a file as a stream of records.
//
// Inputs: path, the file's name.
// Outputs: stream, reading the file.
// Returns true when it opened.
// Failure: false when it cannot be opened (a directory cannot); errno then
// holds the reason.
bool open_record_file(RecordStream& stream, const std::string& path);

// Releases a stream opened by open_record_file.
//
// Outputs: stream, closed. Failure: none.
void close_record_stream(RecordStream& stream);

// Reads the next record of a stream.
//
// Inputs: stream; layout, the values a record holds; wait, whether the
// read may wait for more input.
// Outputs: values, layout.count of them; place.record, the record's line.
// Returns record, or end at the end of the input.
// Failure: fault, with place set to where the first fault stands and why
// (place.message): a field that is not a number or is out of range, too few
// or too many fields, a header without a needed column, a line longer than
// record_line_max, a failed read. pending when the buffer holds no whole
// line more (before the end of the input) and the read may not wait for
// one; a later read goes on from there.
// Notes:
// 1. Standard output is flushed before each read of the input that may
//    wait, so that the answers to the records read so far are out before
//    the next record is awaited.
// 2. With InputWait::no_wait nothing is read from the input, with
//    InputWait::if_ready only bytes that have come.
RecordRead read_record(RecordStream& stream, const RecordLayout& layout, double* values,
                       RecordPlace& place, InputWait wait = InputWait::may_wait);

// A stream's records may also be read in two steps, so that the lines
// taken from one stream are read as records on other threads: the reading
// thread takes each line by next_record_line, and any thread reads it by
// read_record_line, which leaves the stream as it is. read_record is the
// two in turn.

// Takes the next line of a stream that may hold a record.
//
// Inputs: stream; layout; wait, as for read_record.
// Outputs: line, a view into the stream's buffer, good until the next read
// of the stream; stream.line, its number.
// Returns record for a line, and end as read_record.
// Failure: fault and pending as read_record.
// Notes:
// 1. The header, when the first line with content is one, is taken here (a
//    header without a needed column is a fault after which nothing more is
//    read); lines before the first with content are passed over, later ones
//    are all given.
RecordRead next_record_line(RecordStream& stream, const RecordLayout& layout, std::string_view& line,
                            RecordPlace& place, InputWait wait = InputWait::may_wait);

// Reads a line taken by next_record_line as a record, as read_record does;
// the stream is left as it is, so that any thread may read it.
//
// Inputs: stream; number, the line's number; line; layout.
// Outputs: values; place.record, the line (number) of the stream.
// Returns record, or end for a line with no content.
// Failure: fault, with place set to the fault and why.
RecordRead read_record_line(const RecordStream& stream, long number, std::string_view line,
                            const RecordLayout& layout, double* values, RecordPlace& place);

// Reads one record from the numbers given as arguments, one value each.
//
// Inputs: arguments; layout.
// Outputs: values, layout.count of them.
// Returns true when every argument was read.
// Failure: false, with place set to the fault ("argument K (NAME)", or
// "arguments" for a wrong count) and why.
bool read_argument_record(std::span<const std::string> arguments, const RecordLayout& layout,
                          double* values, RecordPlace& place);

}  // namespace twobody
