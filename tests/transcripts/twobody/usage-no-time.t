# propagate without a time.
program twobody
args propagate --mu 1 1 0 0 0 1 0
--- stderr
twobody: a time is needed: --to T (repeatable), or a grid --from T0 --to T1 --step DT
Try 'twobody propagate --help' for more information.
--- status
2
