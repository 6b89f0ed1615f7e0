# Renders one man page as a reader's man would, at 80 columns with every
# warning on, and fails on any warning or on an empty page.
# Usage: cmake -DPAGE=build/man/mapcensus.1 -P check_man_page.cmake
if(NOT EXISTS "${PAGE}")
  message(FATAL_ERROR "${PAGE} was not built")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 MANPAGER=cat PAGER=cat LC_ALL=C.UTF-8
          man --warnings -l "${PAGE}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE rendered
  ERROR_VARIABLE warnings)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "man -l ${PAGE} exited with ${status}: ${warnings}")
endif()
if(NOT warnings STREQUAL "")
  message(FATAL_ERROR "man --warnings -l ${PAGE} warned:\n${warnings}")
endif()
string(LENGTH "${rendered}" length)
if(length LESS 500)
  message(FATAL_ERROR "${PAGE} renders to almost nothing:\n${rendered}")
endif()
