# A format that is not text, csv or jsonl.
program twobody
args state --mu 1 --format xml 1 0 0 0 0 0
--- stderr
twobody: --format: expected text, csv or jsonl, found "xml"
Try 'twobody state --help' for more information.
--- status
2
