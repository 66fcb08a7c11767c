# Where value 1 (position x) is due stands a long word, shown cut short:
# "position_x_is_seven_thousand_km".
program propagate
--- file leo.deck
position_x_is_seven_thousand_km 100 -50
0.5 7.5 1
0
398600.4418
0
0
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 1, column 1: value 1 of 10 (position x): expected a number, found "position_x_is_seven_thou..."
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 1, column 1: value 1 of 10 (position x): expected a number, found "position_x_is_seven_thou..."
--- status
1
