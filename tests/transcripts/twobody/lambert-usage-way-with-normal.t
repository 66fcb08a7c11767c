# --way names the transfer by its angle and cannot be given with a normal.
program twobody
args lambert --mu 1 --way long --normal 0,0,1 1 0 0 0 1 0 1
--- stdout
--- stderr
twobody: --way cannot be given with --normal or --retrograde
Try 'twobody lambert --help' for more information.
--- status
2
