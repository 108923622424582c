# Bar chart of the comparison's ns per conversion, one cluster per
# implementation, one bar per workload, from the data file compare_bench
# writes with --chart_data:
#
#   gnuplot -e "data='compare.dat'; output='compare.png'" bench/compare/chart.gnuplot
set terminal pngcairo size 1400,700 noenhanced font ',11'
set output output
set title 'Integer to grouped decimal text: ns per conversion (log scale, lower is better)'
set style data histogram
set style histogram cluster gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set logscale y
set yrange [0.01:*]
set grid ytics
set key top left
set xtics rotate by -30
set datafile missing 'NaN'
plot for [col=2:5] data using col:xtic(1) title columnheader(col)
