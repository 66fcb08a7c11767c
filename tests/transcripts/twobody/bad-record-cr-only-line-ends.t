# A file whose lines end in CR alone is one line to the reader; the first
# CR inside a field is named.
program twobody
args elements --mu 1
--- stdin | escaped
1 0 0 0 1 0\x0d1 0 0 0 1 0\x0d
--- stderr
twobody: 1:11: field 6 of 6 (vz): expected a number, found "0" followed by U+000D
--- status
1
