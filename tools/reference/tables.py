"""Writing the reference tables: tab-separated text, one '#' header line."""

import math

from mpmath import mp


def fmt_in(x):
    """An input double, written so that it reads back to the same double."""
    x = float(x)
    if not math.isfinite(x):
        raise ValueError("non-finite input")
    return repr(x)


def fmt_out(x):
    """A reference value, rounded to the nearest double, 17 significant digits."""
    y = float(mp.mpf(x))
    if not math.isfinite(y):
        raise ValueError("non-finite reference value")
    return format(y, ".17g")


def write_table(path, columns, rows):
    """Write rows (lists of already formatted strings) under a '#' header."""
    with open(path, "w", encoding="ascii", newline="\n") as fh:
        fh.write("# " + "\t".join(columns) + "\n")
        for row in rows:
            if len(row) != len(columns):
                raise ValueError("row has %d fields, expected %d"
                                 % (len(row), len(columns)))
            fh.write("\t".join(row) + "\n")
