# Makes the Debian package with cpack and checks that it holds every program
# and that dpkg-shlibdeps found its dependencies.
foreach(variable BUILD OUT PROGRAMS PACKAGE)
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
foreach(program ${PROGRAMS})
  if(NOT contents MATCHES " \\./usr/bin/${program}\n")
    message(FATAL_ERROR "${debs} lacks /usr/bin/${program}:\n${contents}")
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
