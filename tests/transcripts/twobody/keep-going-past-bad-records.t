# With --keep-going a bad record is reported and the stream goes on to the
# records after it; the exit status is still 1. Without it the run stops at
# the first (bad-record-stops-the-stream.t).
program twobody
args state --mu 1 --format csv --keep-going
--- stdin
1.5 0.3 170 350 15 300
1.5, 0.3, 170,, 15, 300
1.5 0.3 170 350 15
1.5 0.3 170 350 15 300
--- stdout
rx,ry,rz,vx,vy,vz,notices
0.4891777995252566,1.2863436255316272,-0.2383492924347704,0.693428335333942,-0.5286328107736696,0.07056413990729332,
0.4891777995252566,1.2863436255316272,-0.2383492924347704,0.693428335333942,-0.5286328107736696,0.07056413990729332,
--- stderr
twobody: 2:15: field 4 of 6 (lan): expected a number, found ","
twobody: 3:19: field 6 of 6 (m): expected a number, found the end of the line
--- output
rx,ry,rz,vx,vy,vz,notices
0.4891777995252566,1.2863436255316272,-0.2383492924347704,0.693428335333942,-0.5286328107736696,0.07056413990729332,
twobody: 2:15: field 4 of 6 (lan): expected a number, found ","
twobody: 3:19: field 6 of 6 (m): expected a number, found the end of the line
0.4891777995252566,1.2863436255316272,-0.2383492924347704,0.693428335333942,-0.5286328107736696,0.07056413990729332,
--- status
1
