# twobody help SUBCOMMAND shows the help of SUBCOMMAND --help (help-state.t).
program twobody
args help state
--- stdout
Elliptic orbital elements to a state
Usage: twobody state [OPTIONS] [numbers...]

Positionals:
  numbers NUMBER ...          One element set: a e i lan w m (degrees)

Options:
  -h,--help                   Print this help message and exit
  --mu MU REQUIRED            Gravitational parameter, length^3/time^2 (above 0)
  --format FORMAT             Output format: text (default), csv or jsonl
  --input FILE                Read the records from FILE, one a line (default, or -: standard input)
  --keep-going                After a bad record, report it and go on (the exit status is still 1)


Each record: elliptic elements, a e i lan w m (angles in degrees). Each row, as elem2rv
computes it (m is first reduced into (-360, 360) exactly):
  rx,ry,rz,vx,vy,vz,notices
A set that is not elliptic (e below 1 and a above 0 are needed) gives an error line.
Notices: sin-tloss, cos-tloss (an angle beyond 2^31 radians).

Example:
  twobody state --mu 398600.4418 7000 0.01 51.6 40 30 90
--- status
0
