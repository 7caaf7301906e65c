KESTROVAN-MAP-OBJECTS 1
# The demo map: the regional towns of the Czech Republic and a few towns on the main roads.
# id;name;latitude;longitude (degrees, WGS 84)
1;Praha;50.0755;14.4378
2;Brno;49.1951;16.6068
3;Ostrava;49.8209;18.2625
4;Plzeň;49.7384;13.3736
5;Liberec;50.7663;15.0543
6;Olomouc;49.5938;17.2509
7;České Budějovice;48.9745;14.4743
8;Hradec Králové;50.2092;15.8328
9;Ústí nad Labem;50.6607;14.0323
10;Pardubice;50.0343;15.7812
11;Zlín;49.2265;17.6707
12;Jihlava;49.3961;15.5912
13;Karlovy Vary;50.2319;12.8720
14;Kolín;50.0281;15.2006
15;Hranice;49.5480;17.7347
