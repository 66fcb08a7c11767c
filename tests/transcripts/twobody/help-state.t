# The --help of state: usage, every option, the columns and one example.
program twobody
args state --help
--- stdout
Orbital elements of any conic to a state
Usage: twobody state [OPTIONS] [numbers...]

Positionals:
  numbers NUMBER ...          One element set: a e i lan w and the anomaly (degrees) or time

Options:
  -h,--help                   Print this help message and exit
  --mu MU REQUIRED            Gravitational parameter, length^3/time^2 (above 0)
  --anomaly KIND              What the sixth number is: mean (default), true or time (from periapsis)
  --format FORMAT             Output format: text (default), csv or jsonl
  --input FILE                Read the records from FILE, one a line (default, or -: standard input)
  --keep-going                After a bad record, report it and go on (the exit status is still 1)
  --jobs N                    Compute a stream's records on N threads, written in order (default 1; 0: all cores)


Each record: elements, a e i lan w X (angles in degrees), of any conic: a above 0 for
e below 1, below 0 for e above 1, and for e = 1 the semi-latus rectum p in its place.
X is what --anomaly says (and the column a header names): mean (m: M or N in degrees,
Barker's B = D + D^3/3 for e = 1), true (true_anom, degrees) or time (t_periapsis,
the time since periapsis). A header that names semi_latus_rectum and conic_mean_anom
too, as elements writes them, gives a parabola's p from the first (its a is rv2elem's 0)
and a parabola's or hyperbola's mean anomaly from the second (its m is rv2elem's, 0 or
360). Each row:
  rx,ry,rz,vx,vy,vz,notices
An ellipse by its mean anomaly is converted as elem2rv converts it (m is first reduced
into (-360, 360) exactly). A set that fits no conic, or a true anomaly beyond the
asymptotes, gives an error line. Notices: sin-tloss, cos-tloss (an angle beyond 2^31
radians).

Examples:
  twobody state --mu 398600.4418 7000 0.01 51.6 40 30 90
  twobody state --mu 398600.4418 --anomaly time -- -15000 1.5 30 40 50 -3600
--- status
0
