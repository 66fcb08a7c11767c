// Everything the programs write on standard error goes through here, so that
// standard output is flushed first and the two streams stay in program order
// even when both are redirected into one file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace twobody {

// The characters of a bad value shown in an error line.
inline constexpr std::size_t shown_text_limit = 24;

// A bad value as an error line shows it: text in double quotes.
//
// Inputs: text, the value's text. Returns the quoted text.
// Failure: none.
// Notes:
// 1. A text longer than shown_text_limit characters is cut after them, with
//    "..." inside the quotes ("\"abc\"", "\"123456789012345678901234...\"").
std::string quoted_text(std::string_view text);

// The exit status of every run that ends on an error; a normal end is 0.
inline constexpr int failure_status = 1;

// Writes the error line "program: message" and a line end on standard
// error, after flushing standard output.
//
// Inputs: program, the program's name; message, the error.
// Returns failure_status, for the caller to return.
// Failure: none; a failed write to standard error goes unreported.
int report_error(const char* program, const std::string& message);

// Writes line and a line end on standard error, after flushing standard
// output.
//
// Inputs: line, without its line end.
// Failure: none; a failed write to standard error goes unreported.
void report_line(const char* line);

// Flushes standard output, noting a failure as output_failed does.
//
// Failure: none reported; output_failed tells of it.
void flush_output();

// Whether a write to standard output has failed so far, on any thread.
//
// Returns true once a call has found the stream's error flag.
// Failure: none.
// Notes:
// 1. The first call that finds the error flag keeps errno as the reason,
//    so it is called right after each write or flush whose failure should
//    stop a run at once.
bool output_failed();

// Reports that the results could not be written: "PROGRAM: cannot write the
// results to standard output: REASON", the reason kept by output_failed
// (the line ends after "output" when there is none).
//
// Inputs: program, the program's name. Returns failure_status.
// Failure: none; a failed write to standard error goes unreported.
int report_output_failure(const char* program);

// Flushes standard output at the normal end of a run.
//
// Inputs: program, the program's name for the error line.
// Returns 0.
// Failure: failure_status once report_output_failure has reported that the
// results could not be written.
int finish_output(const char* program);

}  // namespace twobody
