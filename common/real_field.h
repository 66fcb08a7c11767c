// The real field: the one printed form of every real in the suite.
#pragma once

#include <string>

#include "common/records.h"

namespace twobody {

// Width of the real field; a longer text widens it and nothing is cut.
inline constexpr int real_field_width = 25;
// Digits after the decimal point.
inline constexpr int real_field_places = 16;
// Room for the widest real field, that of -DBL_MAX: a sign, the 309 digits
// before the point, the point and the 16 places.
inline constexpr int real_field_capacity = 1 + 309 + 1 + real_field_places;

// The text of value's real field, the one printed form of a real.
//
// Inputs: value, any double.
// Returns fixed point with 16 places after the point, showing the value
// rounded to the nearest decimal of 16 significant digits, every later
// place printed as 0, blanks filling the field to 25 characters on the left.
// Failure: none; non-finite values give "inf", "-inf" or "nan" in the
// field (the programs never print them as results).
// Notes:
// 1. Below 0.1 in magnitude, where fewer than 16 significant digits are
//    shown, that decimal is rounded once more, half up, at the last place.
// 2. A "-" is put in front of values below zero, never in front of a zero
//    of either sign.
std::string format_real(double value);

// Writes the text of value's real field, as format_real gives it.
//
// Inputs: value, any double.
// Outputs: field, which has room for real_field_capacity characters.
// Returns the length of the text, 25 or more.
// Failure: none, as format_real.
// Notes:
// 1. No terminating nul is written, and nothing is allocated.
int format_real_into(double value, char* field);

// Writes a line of real fields to standard output: the fields of values
// separated by one blank each, then a line end.
//
// Inputs: values, count doubles (count 0 writes an empty line).
// Failure: none reported; a failed write sets the stream's error flag,
// which output_failed (common/report.h) finds.
// Notes:
// 1. The stream is held for the whole line, so that lines written from
//    several threads never tear; a line of more than a dozen of the widest
//    fields is written a piece at a time.
void print_reals(const double* values, int count);

// Writes first, second and third as one line of real fields, as
// print_reals.
//
// Inputs: the three doubles. Failure: as print_reals.
void print_three_reals(double first, double second, double third);

// Writes a state as two lines of three real fields: the position, then the
// velocity.
//
// Inputs: state, in the units it holds. Failure: as print_reals.
void print_state(const StateVector& state);

// Writes an element set as two lines of three real fields: a, e, i, then
// lan, w, m.
//
// Inputs: elements, in the units they hold. Failure: as print_reals.
void print_elements(const OrbitalElements& elements);

// Writes one real field and a line end to standard output.
//
// Inputs: value. Failure: as print_reals.
void print_real(double value);

// Writes label, the real field of value and then suffix to standard output,
// as in "Input mu: " ... "\n".
//
// Inputs: label, the text before the field; value; suffix, the text after
// it, which carries the line end.
// Failure: as print_reals.
void print_labelled_real(const char* label, double value, const char* suffix);

}  // namespace twobody
