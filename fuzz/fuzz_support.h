// What every fuzz target shares: the report of a broken property, the
// decoding of its input bytes, and the arithmetic fault flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace twobody::fuzz {

// Writes "property broken: " and the formatted message on the standard error
// that the fuzzer had at its start (it survives -close_fd_mask, which hides
// the programs' own notices and math-function lines), then aborts, so that
// libFuzzer keeps the input as a finding.
[[noreturn]] void property_broken(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The input bytes, taken from the front.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
};

// Takes the next eight bytes as the bits of a double; false when fewer are
// left or the double is not finite (the algorithms take finite inputs).
bool take_finite(Bytes& bytes, double& value);

// take_finite into each of values in turn, stopping at the first that
// cannot be taken (no bytes are taken after it). Returns whether all were.
bool take_finite_values(Bytes& bytes, std::initializer_list<double*> values);
bool take_finite_values(Bytes& bytes, std::span<double> values);

// x with its binary exponent folded into [lowest, lowest + span), so that
// arbitrary doubles become ones of moderate size; the sign, the mantissa
// and zero are kept.
double folded(double x, int lowest, int span);

// Takes the next byte, or 0 when none is left.
std::uint8_t take_byte(Bytes& bytes);

// The three arithmetic fault flags: division by zero, invalid, overflow.
int arithmetic_flags();

}  // namespace twobody::fuzz
