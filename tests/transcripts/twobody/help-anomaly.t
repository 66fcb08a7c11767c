# The --help of anomaly: usage, every option, the columns and one example.
program twobody
args anomaly --help
--- stdout
Between the mean, eccentric and true anomalies
Usage: twobody anomaly [OPTIONS] [numbers...]

Positionals:
  numbers NUMBER ...          Angles in degrees, each a record

Options:
  -h,--help                   Print this help message and exit
  --e E REQUIRED              Eccentricity, 0 or above
  --from KIND REQUIRED        The kind of the angles given: mean, eccentric or true
  --to KIND REQUIRED          The kind to convert to: mean, eccentric or true
  --format FORMAT             Output format: text (default), csv or jsonl
  --input FILE                Read the records from FILE, one a line (default, or -: standard input)
  --keep-going                After a bad record, report it and go on (the exit status is still 1)
  --jobs N                    Compute a stream's records on N threads, written in order (default 1; 0: all cores)


Each record: one angle in degrees, of the kind --from. Each row: the angle and the
converted angle, in columns named after their kinds, and the notices:
  FROM,TO,notices        (for instance mean,true,notices)
An ellipse (e below 1): mean to eccentric solves Kepler's equation as elem2rv does
(from M itself; M of 360 or more in magnitude is brought into (-360, 360) with its
sign); eccentric to mean is M = E - e sin E; eccentric and true convert as anomaly
does (the angle is brought into [0, 360] first); mean and true go through the
eccentric anomaly. A hyperbola (e above 1): eccentric is F and mean N = e sinh F - F,
both in degrees; a parabola (e = 1): eccentric is D = tan(nu/2) and mean Barker's
B = D + D^3/3, pure numbers; true lies within the asymptotes, signed (in text).
In csv and jsonl a converted E or M of an ellipse, or true anomaly of any conic, lies
in [0, 360): one below 0 is written a turn on, or as 0 where that rounds to 360 (an M
of -7e-19, say).

Example:
  twobody anomaly --e 0.1 --from mean --to true 30 45 60
--- status
0
