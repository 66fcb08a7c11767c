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
  --jobs N                    Compute a stream's records on N threads, written in order (default 1; 0: all cores)


Each record: a state, rx ry rz vx vy vz. Each row: the elements as rv2elem computes
them, then the time from periapsis and the anomalies of the conic's own kind:
  a,e,i,lan,w,m,true_anom,eccen_anom,semi_latus_rectum,period,
  t_periapsis,conic_anom,conic_mean_anom,notices
Angles in degrees. t_periapsis: the signed time since the nearest periapsis (below 0
before it). conic_anom, conic_mean_anom, signed about periapsis: E and M (degrees) on
an ellipse, F and N = e sinh F - F (degrees) on a hyperbola, D = tan(nu/2) and
B = D + D^3/3 (pure numbers) on a parabola. A hyperbola (a below 0) has m, eccen_anom
and period as rv2elem gives them (0 or 360, and 0). Notices: parabolic, equatorial,
perigee-undefined, and the fault lines sqrt-domain, pow-domain, acos-domain,
atan2-domain (those of rv2elem's elliptic formulas on a hyperbola are not given).

Example:
  twobody elements --mu 398600.4418 --format csv 6800 1200 -300 -1.2 6.9 3.1
--- status
0
