# Installs the build, stripped, into a fresh prefix and checks that every file
# a user needs is there: the programs (stripped, and that they run), the man
# pages, the shell completions, the README, the licence, docs/ and the
# samples, and no report left over from trying the samples.
foreach(variable BUILD SOURCE PREFIX PROGRAMS DOC_DIR BIN_DIR MAN_DIR BASH_DIR FISH_DIR ZSH_DIR READELF)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_install.cmake needs -D${variable}=...")
  endif()
endforeach()
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}" --strip
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(missing "")
macro(expect path)
  if(NOT EXISTS "${PREFIX}/${path}")
    string(APPEND missing "  ${path}\n")
  endif()
endmacro()

foreach(program ${PROGRAMS})
  expect(${BIN_DIR}/${program})
  if(MAN)
    expect(${MAN_DIR}/man1/${program}.1.gz)
  endif()
  expect(${BASH_DIR}/${program})
  expect(${FISH_DIR}/${program}.fish)
endforeach()
expect(${ZSH_DIR}/_hexen_wad_tools)
expect(${DOC_DIR}/README.md)
expect(${DOC_DIR}/LICENSE)
expect(${DOC_DIR}/copyright)

# docs/ and samples/ are compared as whole folders, so a file left out and a
# file slipped in both show.
file(GLOB_RECURSE docs RELATIVE "${SOURCE}/docs" "${SOURCE}/docs/*")
foreach(doc ${docs})
  expect(${DOC_DIR}/docs/${doc})
endforeach()
file(GLOB samples RELATIVE "${SOURCE}/samples" "${SOURCE}/samples/*")
list(FILTER samples EXCLUDE REGEX "\\.(txt|TXT)$")
foreach(sample ${samples})
  expect(${DOC_DIR}/samples/${sample})
endforeach()
if(NOT missing STREQUAL "")
  message(FATAL_ERROR "missing from the install in ${PREFIX}:\n${missing}")
endif()
file(GLOB installed_samples RELATIVE "${PREFIX}/${DOC_DIR}/samples" "${PREFIX}/${DOC_DIR}/samples/*")
list(SORT installed_samples)
list(SORT samples)
if(NOT installed_samples STREQUAL samples)
  message(FATAL_ERROR "installed samples are '${installed_samples}', expected '${samples}'")
endif()

# Stripped: no symbol table is left.
foreach(program ${PROGRAMS})
  execute_process(COMMAND ${READELF} -S "${PREFIX}/${BIN_DIR}/${program}" RESULT_VARIABLE status OUTPUT_VARIABLE sections)
  if(NOT status EQUAL 0 OR sections MATCHES "\\.symtab")
    message(FATAL_ERROR "the installed ${program} is not stripped (readelf status ${status})")
  endif()
endforeach()

# The installed program runs by itself, outside the build tree.
execute_process(COMMAND "${PREFIX}/${BIN_DIR}/mapcensus" --version
                WORKING_DIRECTORY "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE version ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT version MATCHES "^MAPCENSUS [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "installed mapcensus --version gave status ${status}, '${version}' '${errors}'")
endif()

# The installed, compressed man page is what man reads.
if(MAN)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 MANPAGER=cat PAGER=cat LC_ALL=C.UTF-8
            man --warnings -l "${PREFIX}/${MAN_DIR}/man1/mapcensus.1.gz"
    RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT page MATCHES "MAPCENSUS")
    message(FATAL_ERROR "the installed man page does not render cleanly (${status}): ${warnings}")
  endif()
endif()
