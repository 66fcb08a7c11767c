# Converting an anomaly to its own kind is a usage error.
program twobody
args anomaly --e 0.1 --from true --to true 30
--- stderr
twobody: --from and --to name the same anomaly
Try 'twobody anomaly --help' for more information.
--- status
2
