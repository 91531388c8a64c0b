INKWELL NOTEBOOK 1
title=Welcome
pages=4

[page 1]
Welcome to Inkwell Notes!

Write anywhere on the page with the pen, or type with the keyboard.
Turn pages with Page Up and Page Down, or click the corner of a page.

[page 2]
Notebooks are kept in the samples directory unless you choose
another place under Options. Each notebook is one file with the
extension .ink; double-click it in File Manager to open it.

[page 3]
Pens and paper
Choose the width and colour of the pen under Options, Pen. The paper
can be plain or ruled, white or cream, A5 or letter size. A page
keeps the paper it was written on.

[page 4]
Searching
Find (Ctrl+F) looks through the typed text of every page of the
notebook. Handwriting is not searched; give a handwritten page a
typed title so that Find can reach it.

Printing
Print (Ctrl+P) prints the current page or the whole notebook, with
the ruling when the printer can draw it.

Have fun, and keep writing!

[strokes]
p1=200,900 237,928 274,950 311,959 348,954 385,935
p1=422,908 459,879 496,855 533,842 570,843 607,858
p1=644,884 681,912 718,939 755,956 792,959 829,947
p1=866,924 903,896 940,868 977,848 1014,841 1051,848
p1=1088,868 1125,897 1162,925 1199,948 1236,959 1273,956
p1=1310,939 1347,912 1384,883 1421,858 1458,843 1495,842
p1=1532,855 1569,880 1606,908 1643,936 1680,954 1717,959
p1=1754,950 1791,928 1828,900 1865,871 1902,850 1939,841
p1=1976,846 2013,865 2050,893 2087,921 2124,945 2161,958
p1=2198,957 2235,941 2272,916 2309,887 2346,861 
