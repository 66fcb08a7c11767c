# The --help of elements: usage, every option, the columns and one example.
program twobody
args elements --help
--- stdout
A state to its orbital elements
Usage: twobody elements [OPTIONS] [numbers...]

Positionals:
  numbers NUMBER ...          One state: rx ry rz vx vy vz

Options:
  -h,--help                   Print this help message and exit
  --mu MU REQUIRED            Gravitational parameter, length^3/time^2 (above 0)
  --format FORMAT             Output format: text (default), csv or jsonl
  --input FILE                Read the records from FILE, one a line (default, or -: standard input)
  --keep-going                After a bad record, report it and go on (the exit status is still 1)


Each record: a state, rx ry rz vx vy vz. Each row, as rv2elem computes it:
  a,e,i,lan,w,m,true_anom,eccen_anom,semi_latus_rectum,period,notices
Angles in degrees. Notices: parabolic, equatorial, perigee-undefined, and the fault
lines sqrt-domain, pow-domain, acos-domain, atan2-domain (a hyperbola gives pow-domain
and its period 0).

Example:
  twobody elements --mu 398600.4418 --format csv 6800 1200 -300 -1.2 6.9 3.1
--- status
0
