INKWELL NOTEBOOK 1
title=Recipes
pages=5

[page 1]
Pancakes
  2 eggs
  250 ml milk
  120 g flour
  a pinch of salt
Beat the eggs with the milk, stir in the flour and the salt, and let
the batter rest for half an hour. Fry thin in a hot pan with a little
butter, turning once when the edges come loose.

[page 2]
Tomato soup
  1 kg ripe tomatoes
  1 onion
  1 clove of garlic
  500 ml stock
Soften the onion and the garlic, add the tomatoes and the stock and
simmer for twenty minutes. Blend, season and serve with bread.

[page 3]
Shortbread
  250 g flour
  175 g butter
  75 g sugar
Rub the butter into the flour and the sugar, press into a tin and bake
at 160 degrees for about forty minutes. Cut while still warm.

[page 4]
Lentil stew
  250 g red lentils
  1 onion
  2 carrots
  1 tin of tomatoes
  1 litre of stock
  1 teaspoon of cumin
Soften the onion and the carrots with the cumin, add the lentils, the
tomatoes and the stock and simmer for half an hour, stirring now and
then, until the lentils have fallen apart. Season with salt, pepper
and a squeeze of lemon.

[page 5]
Apple crumble
  4 apples
  100 g flour
  75 g butter
  75 g brown sugar
  a little cinnamon
Slice the apples into a dish and sprinkle them with the cinnamon. Rub
the butter into the flour and the sugar until it looks like crumbs,
spread it over the apples and bake at 180 degrees for forty minutes,
until the top is golden and the apples bubble at the edges.

Notes
Double the soup and freeze half. The crumble works with pears or
plums too; add a spoon of sugar to plums. The pancake batter keeps
overnight in a cool place.

[strokes]
p5=200,900 237,928 274,950 311,959 348,954 385,935
p5=422,908 459,879 496,855 533,842 570,843 607,858
p5=644,884 681,912 718,939 755,956 792,959 829,947
p5=866,924 903,896 940,868 977,848 1014,841 1051,848
p5=1088,868 1125,897 1162,925 1199,948 1236,959 1273,956
p5=1310,939 1347,912 1384,883 1421,858 1458,843 1495,842
p5=1532,855 1569,880 1606,908 1643,936 1680,954 1717,959
p5=1754,950 1791,928 1828,900 1865,871 1902,850 1939,841
p5=1976,846 2013,865 2050,893 2087,921 2124,945 2161,958
p5=2198,957 2235,941 2272,916 2309,887 2346,861 2383,844
p5=2420,841 2457,853 2494,876 2531,905 2568,933 2605,953
p5=2642,959 2679,952 2716,931 2753,903 2790,875 2827,852
p5=2864,841 2901,845 2938,862 2975,889 3012,917 3049,943
p5=3086,957 3123,958 3160,944 3197,920 3234,891 3271,864
p5=3308,846 3345,841 3382,851 3419,873 3456,901 3493,929
p5=3530,951 3567,959         
