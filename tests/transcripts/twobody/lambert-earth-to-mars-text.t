# An Earth-to-Mars-like transfer in canonical units (mu 1, AU): the row's first six numbers are the state at r1, its velocity the transfer's.
program twobody
args lambert --mu 1 1 0 0 -1.3 0.8 0.1 4.5
--- stdout
       1.0000000000000000        0.0000000000000000        0.0000000000000000        0.2074285338538158        1.0651431921116200        0.1331428990139525       -0.2835630663757298       -0.6448405684700279       -0.0806050710587535        4.5000000000000000        0.0000000000000000        0.0000000000000000        0.0000000000000030        2.0000000000000000
--- status
0
