# Turns the comparison's JSON output into a bar chart of ns per conversion,
# one cluster per implementation, one bar per workload.
#
#   cmake -DRESULTS=compare.json -DCHART=compare.png [-DGNUPLOT=/usr/bin/gnuplot] -P plot_results.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT RESULTS OR NOT CHART)
  message(FATAL_ERROR "usage: cmake -DRESULTS=<json> -DCHART=<png> -P plot_results.cmake")
endif()
if(NOT GNUPLOT)
  find_program(GNUPLOT gnuplot)
endif()
if(NOT GNUPLOT)
  message(STATUS "gnuplot not found (Debian: gnuplot-nox): no chart written")
  return()
endif()

file(READ "${RESULTS}" json)
string(JSON count LENGTH "${json}" benchmarks)
math(EXPR last "${count} - 1")

set(workloads sweep sweep_strided random small)
set(implementations "")
foreach(i RANGE ${last})
  string(JSON runType GET "${json}" benchmarks ${i} run_type)
  if(NOT runType STREQUAL "iteration")
    continue()
  endif()
  string(JSON name GET "${json}" benchmarks ${i} name)
  string(JSON realTime GET "${json}" benchmarks ${i} real_time)
  string(JSON unit GET "${json}" benchmarks ${i} time_unit)
  string(JSON conversions GET "${json}" benchmarks ${i} conversions)
  string(FIND "${name}" "/" slash)
  string(SUBSTRING "${name}" 0 ${slash} workload)
  math(EXPR start "${slash} + 1")
  string(SUBSTRING "${name}" ${start} -1 implementation)
  if(unit STREQUAL "ms")
    set(scale 1000000)
  elseif(unit STREQUAL "us")
    set(scale 1000)
  else()
    set(scale 1)
  endif()
  # CMake's math() is integer-only: keep ns per conversion in hundredths.
  math(EXPR hundredths "0")
  string(REGEX MATCH "^([0-9]+)\\.?([0-9]*)" _ "${realTime}")
  set(whole "${CMAKE_MATCH_1}")
  string(SUBSTRING "${CMAKE_MATCH_2}000000" 0 6 fraction)
  string(REGEX REPLACE "^0+([0-9])" "\\1" fraction "${fraction}")
  string(REGEX REPLACE "\\..*" "" conversions "${conversions}")
  math(EXPR hundredths "(${whole} * 1000000 + ${fraction}) * ${scale} / 10000 / ${conversions}")
  # The strided sweep has every implementation: its order is the chart's.
  if(workload STREQUAL "sweep_strided")
    list(APPEND implementations "${implementation}")
  endif()
  string(MAKE_C_IDENTIFIER "${implementation}" key)
  set("value_${key}_${workload}" ${hundredths})
endforeach()

set(data "implementation")
foreach(workload IN LISTS workloads)
  string(APPEND data " ${workload}")
endforeach()
string(APPEND data "\n")
foreach(implementation IN LISTS implementations)
  string(MAKE_C_IDENTIFIER "${implementation}" key)
  string(APPEND data "\"${implementation}\"")
  foreach(workload IN LISTS workloads)
    set(v "${value_${key}_${workload}}")
    if(v STREQUAL "")
      string(APPEND data " NaN")
    else()
      math(EXPR whole "${v} / 100")
      math(EXPR cents "${v} % 100")
      if(cents LESS 10)
        set(cents "0${cents}")
      endif()
      string(APPEND data " ${whole}.${cents}")
    endif()
  endforeach()
  string(APPEND data "\n")
endforeach()

get_filename_component(stem "${CHART}" NAME_WLE)
get_filename_component(dir "${CHART}" DIRECTORY)
set(dataFile "${dir}/${stem}.dat")
file(WRITE "${dataFile}" "${data}")
file(WRITE "${dir}/${stem}.gnuplot" "
set terminal pngcairo size 1400,700 noenhanced font ',11'
set output '${CHART}'
set title 'Integer to grouped decimal text: ns per conversion (log scale, lower is better)'
set style data histogram
set style histogram cluster gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set logscale y
set yrange [0.1:*]
set grid ytics
set key top left
set xtics rotate by -30
set datafile missing 'NaN'
plot for [col=2:5] '${dataFile}' using col:xtic(1) title columnheader(col)
")
execute_process(COMMAND "${GNUPLOT}" "${dir}/${stem}.gnuplot" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gnuplot failed")
endif()
message(STATUS "chart written: ${CHART}")
