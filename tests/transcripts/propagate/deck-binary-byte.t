# A NUL byte where psi is due is shown by its code.
program propagate
--- file nul.deck | escaped
    7000.0000000000000000      100.0000000000000000      -50.0000000000000000
       0.5000000000000000        7.5000000000000000        1.0000000000000000
       0.0000000000000000
  398600.4418000000000000
\x00
0
--- stdin
nul.deck
--- stdout | escaped
Enter input file name:\x20
filename = nul.deck
--- stderr
propagate: deck "nul.deck", line 5, column 1: value 9 of 10 (psi): expected a number, found the byte 0x00
--- status
1
