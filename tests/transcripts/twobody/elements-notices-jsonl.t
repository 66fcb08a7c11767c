# Notices as data in jsonl: an array of their short names, empty for none.
program twobody
args elements --mu 1 --format jsonl
--- stdin
1 0 0 0 1 0
1 0.5 0.25 -0.5 0.5 -0.5
--- stdout
{"a":1,"e":0,"i":0,"lan":0,"w":0,"m":0,"true_anom":0,"eccen_anom":0,"semi_latus_rectum":1,"period":6.283185307179586,"t_periapsis":0,"conic_anom":0,"conic_mean_anom":0,"notices":["equatorial","perigee-undefined"]}
{"a":1.004275076592033,"e":0.399802127191754,"i":35.264389682754654,"lan":225,"w":289.0245755687089,"m":270.8248236358379,"true_anom":228.7677701326946,"eccen_anom":249.3846865561877,"semi_latus_rectum":0.84375,"period":6.323519986661229,"t_periapsis":-1.5663916945911642,"conic_anom":-110.61531344381231,"conic_mean_anom":-89.1751763641621,"notices":[]}
--- status
0
