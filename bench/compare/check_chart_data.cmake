# Runs the comparison briefly and checks that the chart's data file holds
# exactly the numbers of the table the run prints.
#
#   cmake -DCOMPARE_BENCH=<compare_bench> -DDATA=<file> -P check_chart_data.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${COMPARE_BENCH} "--benchmark_filter=^(small|sweep_strided)/" --benchmark_min_time=0.01
          --chart_data=${DATA}
  OUTPUT_VARIABLE out
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "compare_bench failed (${status}):\n${out}")
endif()

# The table: a heading line, the workloads' names, then one line per peer,
# its name in 22 columns and one cell of 22 columns per workload, each "-" or
# "<ns> (<ratio>x)".
string(FIND "${out}" "ns per conversion (ratio" start)
string(SUBSTRING "${out}" ${start} -1 table)
string(REPLACE "\n" ";" tableLines "${table}")
list(SUBLIST tableLines 2 -1 peerLines)
set(expected "")
foreach(line IN LISTS peerLines)
  if(line STREQUAL "")
    continue()
  endif()
  string(SUBSTRING "${line}" 0 22 name)
  string(STRIP "${name}" name)
  set(row "\"${name}\"")
  foreach(column 22 44 66 88)
    string(SUBSTRING "${line}" ${column} 22 cell)
    string(STRIP "${cell}" cell)
    if(cell STREQUAL "-")
      string(APPEND row " NaN")
    else()
      string(REGEX REPLACE " .*" "" ns "${cell}")
      string(APPEND row " ${ns}")
    endif()
  endforeach()
  list(APPEND expected "${row}")
endforeach()

file(STRINGS "${DATA}" dataLines)
list(POP_FRONT dataLines header)
if(NOT header STREQUAL "implementation sweep sweep_strided random small")
  message(FATAL_ERROR "unexpected header in ${DATA}: ${header}")
endif()
list(LENGTH expected rows)
if(rows LESS 2)
  message(FATAL_ERROR "no table in the output:\n${out}")
endif()
if(NOT dataLines STREQUAL expected)
  string(REPLACE ";" "\n" dataText "${dataLines}")
  string(REPLACE ";" "\n" expectedText "${expected}")
  message(FATAL_ERROR "chart data differs from the table.\nchart data:\n${dataText}\ntable:\n${expectedText}")
endif()
message(STATUS "chart data matches the table (${rows} rows)")
