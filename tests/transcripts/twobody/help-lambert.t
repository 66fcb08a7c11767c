# The --help of lambert: usage, every option, the columns and one example.
program twobody
args lambert --help
--- stdout
The transfer between two positions in a given time
Usage: twobody lambert [OPTIONS] [numbers...]

Positionals:
  numbers NUMBER ...          One record: r1x r1y r1z r2x r2y r2z t [N]

Options:
  -h,--help                   Print this help message and exit
  --mu MU REQUIRED            Gravitational parameter, length^3/time^2 (above 0)
  --retrograde                Against the normal (default: prograde about it)
  --normal NX,NY,NZ           The normal of prograde motion (default 0,0,1)
  --way WAY                   short or long: through the angle below or above 180 degrees
  --revolutions N             Whole revolutions N before r2 (default 0)
  --branch BRANCH             left or right: one branch of N >= 1 (default both)
  --all MAX                   Every transfer of 0 to MAX revolutions
  --format FORMAT             Output format: text (default), csv or jsonl
  --input FILE                Read the records from FILE, one a line (default, or -: standard input)
  --keep-going                After a bad record, report it and go on (the exit status is still 1)
  --jobs N                    Compute a stream's records on N threads, written in order (default 1; 0: all cores)


Each record: two positions and the time of flight between them, r1x r1y r1z r2x r2y r2z t,
and optionally the number of whole revolutions N (with --all the most). Each transfer
gives one row:
  rx,ry,rz,vx,vy,vz,v2x,v2y,v2z,t,revolutions,branch,error_estimate,iterations
rx..vz: r1 and the velocity v1 there (a state that propagate carries to r2 in t);
v2x..v2z: the velocity at r2; branch: 0 for N = 0, -1 left, 1 right; error_estimate: the
estimated relative error of v1 and v2; iterations: the evaluations of the time equation.
The transfer is prograde about the normal (default +z; --retrograde the other way), or
--way short|long. N >= 1 gives both branches unless --branch names one; --all MAX gives
every transfer of 0 to MAX revolutions. Opposite positions (180 degrees) need a normal;
a position along the other gives the radial transfer. A record with no transfer gives an
error line.

Example:
  twobody lambert --mu 1 1 0 0 -1.3 0.8 0.1 4.5
--- status
0
