# help help is the command's own help, which says what help does, as --help.
program twobody
args help help
--- stdout
Two-body orbits from the command line, on the library of propagate, rv2elem, elem2rv and
anomaly, with its anomalies of every conic and Lambert's problem: where a subcommand does
what one of those programs does, its numbers agree with that program's.
Usage: twobody [OPTIONS] SUBCOMMAND

Options:
  -h,--help                   Print this help message and exit
  --version                   Print the version and exit

Subcommands:
  propagate                   The state at chosen times of flight
  elements                    A state to its orbital elements
  state                       Orbital elements of any conic to a state
  anomaly                     Between the mean, eccentric and true anomalies
  lambert                     The transfer between two positions in a given time


twobody help SUBCOMMAND shows the options of a subcommand, as twobody SUBCOMMAND --help.

Records are read from the numbers given as arguments (one record), or one a line from
--input FILE or standard input: numbers separated by blanks or commas; '#' starts a
comment; blank lines are passed over. A first line that does not begin with a number is
a header naming the columns (quoted or not, in any case): the values are then taken from
the columns of their names, so the csv that twobody writes can be read back. Negative
numbers (-300, -.5) are numbers, not options.

Output (--format): text, the programs' real field, one row a line; csv, a header row and
the shortest numbers that read back to the same doubles, angles in [0, 360); jsonl, one
JSON object a line, its numbers as in csv.
Notices (a parabolic, equatorial or circular orbit) and math-function fault lines are a
"notices" column in csv and jsonl, and notes on standard error in text.

Exit status: 0 when every record was computed; 1 on a bad record (the run stops there,
with the rows before it written; with --keep-going it goes on) or a record that cannot be
computed (an error line, and the run goes on); 2 on a usage error.

Example:
  twobody elements --mu 398600.4418 6800 1200 -300 -1.2 6.9 3.1
--- status
0
