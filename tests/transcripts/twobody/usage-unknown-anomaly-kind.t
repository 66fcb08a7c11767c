# A kind of anomaly that is not mean, eccentric or true.
program twobody
args anomaly --e 0.1 --from mean --to ecentric 30
--- stderr
twobody: --to: expected mean, eccentric or true, found "ecentric"
Try 'twobody anomaly --help' for more information.
--- status
2
