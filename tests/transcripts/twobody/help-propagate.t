# The --help of propagate: usage, every option, the columns and one example.
program twobody
args propagate --help
--- stdout
The state at chosen times of flight
Usage: twobody propagate [OPTIONS] [numbers...]

Positionals:
  numbers NUMBER ...          One state: rx ry rz vx vy vz

Options:
  -h,--help                   Print this help message and exit
  --mu MU REQUIRED            Gravitational parameter, length^3/time^2 (above 0)
  --to T                      A time of flight (repeatable, any sign); or the grid's end
  --from T0                   The grid's first time (default 0)
  --step DT                   The grid's step
  --steps N                   The number of equal steps of the grid
  --psi PSI                   Starting estimate of the universal anomaly (default 0)
  --format FORMAT             Output format: text (default), csv or jsonl
  --input FILE                Read the records from FILE, one a line (default, or -: standard input)
  --keep-going                After a bad record, report it and go on (the exit status is still 1)
  --jobs N                    Compute a stream's records on N threads, written in order (default 1; 0: all cores)


Each record: a state, rx ry rz vx vy vz. Each time of flight gives one row:
  rx,ry,rz,vx,vy,vz,t    (the state at time t after the record's epoch)
Times: --to T, repeatable, in the order given; or a grid: --from T0 (default 0) --to T1
with --step DT (the times T0 + k DT that do not pass T1) or --steps N (N equal steps,
N + 1 times, the last exactly T1). Each record's first solve starts from --psi; each
later time starts from the psi the time before it reached, as propagate does.
A flight that cannot be computed gives an error line naming the record and the time.

Example:
  twobody propagate --mu 398600.4418 --from 0 --to 5400 --step 600 7000 100 -50 0.5 7.5 1
--- status
0
