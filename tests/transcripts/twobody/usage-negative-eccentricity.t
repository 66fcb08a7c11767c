# Every conic has an eccentricity of 0 or above: e = -0.5 is refused.
program twobody
args anomaly --e -0.5 --from mean --to true 30
--- stderr
twobody: --e must be at least 0
Try 'twobody anomaly --help' for more information.
--- status
2
