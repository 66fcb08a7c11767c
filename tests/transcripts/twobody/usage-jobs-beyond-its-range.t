# --jobs takes a whole number from 0 (every core) to 1024.
program twobody
args propagate --mu 398600.4418 --to 60 --jobs 1025 7000 0 0 0 7.5 0
--- stderr
twobody: --jobs must be 0 to 1024
Try 'twobody propagate --help' for more information.
--- status
2
