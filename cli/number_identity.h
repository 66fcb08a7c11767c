// Checks that the command's own number conversions give what the standard
// ones give, on many numbers of the kinds that break conversions: cli_tests
// runs a sample, tools/number-identity a long run.
#pragma once

#include <cstdint>
#include <string>

namespace twobody {

// What a check found: how many numbers it compared and the first that
// differed (empty when none did).
struct IdentityFindings {
    long long compared = 0;
    long long differed = 0;
    std::string first_difference;
};

// write_shortest against std::to_chars in its shortest form (fixed for the
// decimal exponents of plain decimal, scientific beyond) on count doubles
// drawn from the seed: arbitrary bits, arbitrary bits with the exponents of
// plain decimal, decimals of 1 to 17 digits, subnormals, whole numbers and
// short binary fractions (of 1 to 53 bits times 2^-64 to 2^64); each with its
// negative. With fixed, also every power of ten and of two and the
// doubles up to four units from each, and the subnormals of the smallest
// significands.
//
// Inputs: seed; count; fixed, whether to add the fixed cases.
// Returns what it found (see IdentityFindings).
// Failure: none of its own; a difference is a finding, not a failure.
IdentityFindings check_shortest_identity(std::uint64_t seed, long long count, bool fixed);

// read_leading_number (read_real, one pass) against the syntax of a real
// (scan_real) followed by its conversion (convert_real): the same end of
// the text and the same double, or both no number, on count texts drawn
// from the seed: the shortest texts of arbitrary doubles, decimals of 1 to
// 25 digits with leading and trailing zeros, signs, a point and an exponent
// (some beyond the doubles), the decimals of 16 to 25 digits nearest the
// midpoints between neighbouring doubles and one unit from them, and short
// strings of the bytes of reals, inf and nan; the shortest texts and the
// decimals alone and as the first field of a line of more. With fixed,
// also exact midpoints (ties) and the edges of the doubles' range.
//
// Inputs: seed; count; fixed, whether to add the fixed cases.
// Returns what it found (see IdentityFindings).
// Failure: none of its own; a difference is a finding, not a failure.
IdentityFindings check_reading_identity(std::uint64_t seed, long long count, bool fixed);

}  // namespace twobody
