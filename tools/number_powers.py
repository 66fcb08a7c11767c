#!/usr/bin/python3
"""Writes the 128-bit powers of ten of the number conversions, computed exactly
with Python's integers:

  cli/shortest_powers.inc    for write_shortest (cli/shortest.cpp): for each k
                             in [-292, 326], phi = ceil(10^k 2^-e) with
                             e = floor(log2 10^k) - 127, so 2^127 <= phi <
                             2^128 (J. Jeon, "Dragonbox: a new floating-point
                             binary-to-decimal conversion algorithm", 2020,
                             section 5), as two 64-bit words;
  common/nearest_powers.inc  for nearest_double (common/nearest_double.cpp):
                             for each q in [-342, 308], T = floor(5^q 2^-b)
                             with 2^127 <= T < 2^128 (so 10^q = 2^q 5^q is
                             about T 2^(b + q)), as two 64-bit words, and b (D.
                             Lemire, "Number parsing at a gigabyte per second",
                             Software: Practice and Experience 51(8), 2021).

It also checks the integer forms of floor(log10 2^e), floor(log10 (3/4) 2^e)
and floor(log2 10^k) that cli/shortest.cpp uses, over every exponent it meets,
and the quotients by products with which it writes the digits.

Usage: /usr/bin/python3 tools/number_powers.py           (rewrites both files)
       /usr/bin/python3 tools/number_powers.py --check   (fails if either differs)
"""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

MASK64 = (1 << 64) - 1


def floor_log2(numerator, denominator):
    """floor(log2(numerator / denominator)) for positive integers."""
    e = numerator.bit_length() - denominator.bit_length()
    if e >= 0:
        if numerator < denominator << e:
            e -= 1
    elif numerator << -e < denominator:
        e -= 1
    return e


def power_of_ten(j):
    """10^j as a fraction (numerator, denominator)."""
    return (10**j, 1) if j >= 0 else (1, 10**-j)


def floor_scaled(numerator, denominator, s):
    """floor(numerator / denominator * 2^s)."""
    if s >= 0:
        return (numerator << s) // denominator
    return numerator // (denominator << -s)


def floor_log10_of_power_of_two(e, three_quarters=False):
    """floor(log10(2^e)), or of (3/4) 2^e, exactly."""
    num, den = (1 << e, 1) if e >= 0 else (1, 1 << -e)
    if three_quarters:
        num, den = 3 * num, 4 * den
    # Start from an estimate and correct it.
    k = (len(str(num // den)) - 1) if num >= den else -len(str(den // num))
    while True:
        tn, td = power_of_ten(k)
        if tn * den > num * td:  # 10^k > x
            k -= 1
            continue
        tn, td = power_of_ten(k + 1)
        if tn * den <= num * td:  # 10^(k+1) <= x
            k += 1
            continue
        return k


def check_logarithm_forms():
    # The exponents of doubles, c 2^q with q in [-1074, 971], and the powers
    # of ten 10^k with k in [-292, 326].
    for e in range(-1074, 972):
        assert (e * 661971961083) >> 41 == floor_log10_of_power_of_two(e), e
        assert (e * 661971961083 - 274743187321) >> 41 == floor_log10_of_power_of_two(e, True), e
    for k in range(-292, 327):
        assert (k * 913124641741) >> 38 == floor_log2(*power_of_ten(k)), k
    # The quotients by products that write the digits: of x < 10^8 by 10^4
    # (exact since the rounding up adds x (c 10^4 - 2^45) / (10^4 2^45) <
    # 10^-4 to a fraction of at most 1 - 10^-4), and of 4 n, n < 10^4, in
    # 16-bit lanes, by 1000, 100, 10 and 1.
    c = 0xD1B71759
    assert c == -(-(1 << 45) // 10**4) and 10**8 * (c * 10**4 - (1 << 45)) < 1 << 45
    for n in range(10**4):
        for divisor, factor, shift in ((1000, 8389, 7), (100, 5243, 11), (10, 13108, 13), (1, 32768, 15)):
            assert (4 * n * factor >> 16) << shift >> 16 == n // divisor, (n, divisor)


def shortest_table():
    lines = []
    for k in range(-292, 327):
        num, den = power_of_ten(k)
        e = floor_log2(num, den) - 127
        phi = -floor_scaled(-num, den, -e)  # rounded up
        assert (1 << 127) <= phi < (1 << 128)
        lines.append("    {0x%016x, 0x%016x},  // %d" % (phi >> 64, phi & MASK64, k))
    return lines


HEADER = "// Written by tools/number_powers.py, which says what it holds; do not edit.\n"


def nearest_table():
    lines = []
    for q in range(-342, 309):
        num, den = (5**q, 1) if q >= 0 else (1, 5**-q)
        b = floor_log2(num, den) - 127
        t = floor_scaled(num, den, -b)
        assert (1 << 127) <= t < (1 << 128)
        lines.append("    {0x%016x, 0x%016x, %d},  // %d" % (t >> 64, t & MASK64, b, q))
    return lines


def contents():
    return {
        os.path.join("cli", "shortest_powers.inc"): HEADER + "\n".join(shortest_table()) + "\n",
        os.path.join("common", "nearest_powers.inc"): HEADER + "\n".join(nearest_table()) + "\n",
    }


def main():
    check = sys.argv[1:] == ["--check"]
    check_logarithm_forms()
    status = 0
    for name, text in contents().items():
        path = os.path.join(ROOT, name)
        if check:
            with open(path) as f:
                if f.read() != text:
                    print("number_powers.py: %s differs from what the script writes" % name)
                    status = 1
        else:
            with open(path, "w") as f:
                f.write(text)
    return status


if __name__ == "__main__":
    sys.exit(main())
