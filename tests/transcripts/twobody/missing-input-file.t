# An --input file that cannot be opened.
program twobody
args elements --mu 1 --input missing.csv
--- stderr
twobody: cannot open "missing.csv": No such file or directory
--- status
1
