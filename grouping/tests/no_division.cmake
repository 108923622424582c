# Checks machine code: the functions of PROGRAM whose names match FUNCTIONS
# contain no integer division instruction and call no run-time division
# helper; the reciprocal splits do all the dividing.
#
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<program> -DFUNCTIONS=<regex> -P no_division.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn -C ${PROGRAM} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${PROGRAM}")
endif()

# One function per block: a "<name>:" line, its instructions, a blank line.
string(REPLACE "\n\n" ";" functions "${listing}")
set(checked 0)
foreach(function IN LISTS functions)
  if(NOT function MATCHES "[0-9a-f]+ <([^\n]*)>:")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  if(NOT name MATCHES "${FUNCTIONS}")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  string(REGEX MATCH "[ \t]i?div[bwlq]?[ \t][^\n]*|__u?(div|mod)[dt]i3" division "${function}")
  if(division)
    message(FATAL_ERROR "${name} divides: ${division}")
  endif()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no function matching ${FUNCTIONS} found in ${PROGRAM}")
endif()
message(STATUS "${checked} functions matching ${FUNCTIONS}, none of them divides")
