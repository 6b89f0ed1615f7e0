# Makes the Debian package with cpack and checks that it holds every program,
# stripped, the licence, the copyright file and the shell completions, and
# that dpkg-shlibdeps found its dependencies.
foreach(variable BUILD OUT PROGRAMS PACKAGE DOC_DIR BASH_DIR FISH_DIR ZSH_DIR READELF)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_deb.cmake needs -D${variable}=...")
  endif()
endforeach()
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND cpack -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${OUT}"
                WORKING_DIRECTORY "${OUT}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed (${status}):\n${output}")
endif()
file(GLOB debs "${OUT}/${PACKAGE}_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one ${PACKAGE}_*.deb in ${OUT}, found '${debs}':\n${output}")
endif()

execute_process(COMMAND dpkg-deb -c ${debs} RESULT_VARIABLE status OUTPUT_VARIABLE contents ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c ${debs} failed: ${errors}")
endif()
set(expected /usr/${DOC_DIR}/copyright /usr/${DOC_DIR}/LICENSE /usr/${ZSH_DIR}/_hexen_wad_tools)
foreach(program ${PROGRAMS})
  list(APPEND expected /usr/bin/${program} /usr/${BASH_DIR}/${program} /usr/${FISH_DIR}/${program}.fish)
endforeach()
foreach(path ${expected})
  string(REPLACE "." "\\." pattern "${path}")
  if(NOT contents MATCHES " \\.${pattern}\n")
    message(FATAL_ERROR "${debs} lacks ${path}:\n${contents}")
  endif()
endforeach()

# The programs in the package are stripped.
execute_process(COMMAND dpkg-deb -x ${debs} "${OUT}/unpacked" RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x ${debs} failed: ${errors}")
endif()
foreach(program ${PROGRAMS})
  execute_process(COMMAND ${READELF} -S "${OUT}/unpacked/usr/bin/${program}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE sections)
  if(NOT status EQUAL 0 OR sections MATCHES "\\.symtab")
    message(FATAL_ERROR "/usr/bin/${program} in ${debs} is not stripped (readelf status ${status})")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -f ${debs} Package Version Depends Maintainer Description
                RESULT_VARIABLE status OUTPUT_VARIABLE fields ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -f ${debs} failed: ${errors}")
endif()
set(wanted "Package: ${PACKAGE}\n" "Depends: [^\n]*libc6" "Maintainer: [^\n]+" "Description: [^\n]+")
# The libraries opened at run time, which dpkg-shlibdeps cannot see.
foreach(package ${OPENED})
  list(APPEND wanted "Depends: [^\n]*${package}")
endforeach()
foreach(field ${wanted})
  if(NOT fields MATCHES "${field}")
    message(FATAL_ERROR "${debs}: no '${field}' among its fields:\n${fields}")
  endif()
endforeach()
