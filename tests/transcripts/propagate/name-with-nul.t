# A NUL byte in the typed name, which no file name can hold.
program propagate
--- file leo.deck
    7000.0000000000000000      100.0000000000000000      -50.0000000000000000
       0.5000000000000000        7.5000000000000000        1.0000000000000000
       0.0000000000000000
  398600.4418000000000000
       0.0000000000000000
0
--- stdin | escaped
leo\x00.deck
--- stdout | escaped
Enter input file name:\x20
--- stderr
propagate: the deck name holds a NUL byte, which no file name can
--- status
1
