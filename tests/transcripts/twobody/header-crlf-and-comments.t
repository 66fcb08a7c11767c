# A csv with CR LF line ends, a comment before its header and the columns in
# another order, blanks after the commas.
program twobody
args elements --mu 1 --format jsonl --input states.csv
--- file states.csv | crlf
# from a spreadsheet
vz, vy, vx, rz, ry, rx
-0.5, 0.5, -0.5, 0.25, 0.5, 1
--- stdout
{"a":1.004275076592033,"e":0.399802127191754,"i":35.264389682754654,"lan":225,"w":289.0245755687089,"m":270.8248236358379,"true_anom":228.7677701326946,"eccen_anom":249.3846865561877,"semi_latus_rectum":0.84375,"period":6.323519986661229,"t_periapsis":-1.5663916945911642,"conic_anom":-110.61531344381231,"conic_mean_anom":-89.1751763641621,"notices":[]}
--- status
0
