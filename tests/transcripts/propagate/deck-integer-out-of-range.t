# A flag outside -32768..32767.
program propagate
--- file flag.deck
    7000.0000000000000000      100.0000000000000000      -50.0000000000000000
       0.5000000000000000        7.5000000000000000        1.0000000000000000
       0.0000000000000000
  398600.4418000000000000
       0.0000000000000000
32768
--- stdin
flag.deck
--- stdout | escaped
Enter input file name:\x20
filename = flag.deck
--- stderr
propagate: deck "flag.deck", line 6, column 1: value 10 of 10 (flag): "32768" is outside the integer range -32768 to 32767
--- status
1
