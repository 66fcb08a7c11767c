# The round trip: the elements of a state written as csv, and that csv read
# back by its column names into the state again (to within the last digits).
program twobody
args state --mu 398600.4418 --format csv --input elements.csv
--- file elements.csv
a,e,i,lan,w,m,true_anom,eccen_anom,semi_latus_rectum,period,notices
7032.134531401106,0.022977014019446483,23.982709409889654,15.612497339765355,36.50191045174951,319.12871862739036,317.3678653144474,318.252131319689,7028.4219639818775,5868.697660533276,
--- stdout
rx,ry,rz,vx,vy,vz,notices
6799.999999999999,1200.0000000000027,-299.9999999999991,-1.2000000000000024,6.9,3.1,
--- status
0
