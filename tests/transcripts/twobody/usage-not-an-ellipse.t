# The anomalies are those of an ellipse: e = 1 is refused.
program twobody
args anomaly --e 1 --from mean --to true 30
--- stderr
twobody: --e must be at least 0 and below 1 (an ellipse)
Try 'twobody anomaly --help' for more information.
--- status
2
