# A header without a column the records need: the error quotes the header as
# it was read.
program twobody
args state --mu 1 --input elements.csv
--- file elements.csv
sma,ecc,inc,raan,argp,ma
1.5,0.3,170,350,15,300
--- stderr
twobody: elements.csv:1:1: the header has no column "a" (the records need a e i lan w m): it reads "sma,ecc,inc,raan,argp,ma"
--- status
1
