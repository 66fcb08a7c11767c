# A bad record stops the run at its line and column, saying what was expected
# and what was found; the rows of the records before it stay written.
program twobody
args state --mu 1 --format csv
--- stdin
1.5 0.3 170 350 15 300
# the next line has a comma too many
1.5, 0.3, 170,, 15, 300
1.5 0.3 170 350 15 300
--- stdout
rx,ry,rz,vx,vy,vz,notices
0.4891777995252581,1.286343625531626,-0.23834929243477024,0.6934283353339417,-0.5286328107736706,0.07056413990729352,
--- stderr
twobody: 3:15: field 4 of 6 (lan): expected a number, found ","
--- output
rx,ry,rz,vx,vy,vz,notices
0.4891777995252581,1.286343625531626,-0.23834929243477024,0.6934283353339417,-0.5286328107736706,0.07056413990729352,
twobody: 3:15: field 4 of 6 (lan): expected a number, found ","
--- status
1
