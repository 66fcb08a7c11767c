# A grid whose step leads away from its end.
program twobody
args propagate --mu 1 --from 0 --to 100 --step -10 1 0 0 0 1 0
--- stderr
twobody: --step leads away from --to
Try 'twobody propagate --help' for more information.
--- status
2
