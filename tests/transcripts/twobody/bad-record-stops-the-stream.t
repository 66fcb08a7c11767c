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
0.4891777995252566,1.2863436255316272,-0.2383492924347704,0.693428335333942,-0.5286328107736696,0.07056413990729332,
--- stderr
twobody: 3:15: field 4 of 6 (lan): expected a number, found ","
--- output
rx,ry,rz,vx,vy,vz,notices
0.4891777995252566,1.2863436255316272,-0.2383492924347704,0.693428335333942,-0.5286328107736696,0.07056413990729332,
twobody: 3:15: field 4 of 6 (lan): expected a number, found ","
--- status
1
