# A csv exported from a spreadsheet: a byte-order mark, the names in double
# quotes and in upper case, CR LF line ends. The names are found all the same.
program twobody
args elements --mu 1 --format csv --input export.csv
--- file export.csv | crlf escaped
\xEF\xBB\xBF"RX","RY","RZ","VX","VY","VZ"
1,0.5,0.25,-0.5,0.5,-0.5
--- stdout
a,e,i,lan,w,m,true_anom,eccen_anom,semi_latus_rectum,period,t_periapsis,conic_anom,conic_mean_anom,notices
1.004275076592033,0.399802127191754,35.264389682754654,225,289.0245755687089,270.8248236358379,228.7677701326946,249.3846865561877,0.84375,6.323519986661229,-1.5663916945911642,-110.61531344381231,-89.1751763641621,
--- status
0
