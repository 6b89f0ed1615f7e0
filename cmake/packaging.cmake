# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes.
include(GNUInstallDirs)

set(WADTOOLS_PACKAGE_NAME hexen-wad-tools)
set(WADTOOLS_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${WADTOOLS_PACKAGE_NAME})

# The programs; wadlisting only once it is built here.
set(WADTOOLS_PROGRAMS mapcensus mapscout lumpsift)
if(TARGET wadlisting)
  list(APPEND WADTOOLS_PROGRAMS wadlisting)
endif()
install(TARGETS ${WADTOOLS_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(WADTOOLS_MAN)
  foreach(program ${WADTOOLS_PROGRAMS})
    install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
endif()

# docs/ keeps its folder, so the README's links to docs/... still work.
install(FILES README.md LICENSE DESTINATION ${WADTOOLS_DOC_DIR})
# The licence in the machine-readable form a Debian package carries.
install(FILES cmake/copyright DESTINATION ${WADTOOLS_DOC_DIR})
install(DIRECTORY docs DESTINATION ${WADTOOLS_DOC_DIR})
# Reports written while trying the samples stay out.
install(DIRECTORY samples DESTINATION ${WADTOOLS_DOC_DIR}
        PATTERN "*.txt" EXCLUDE PATTERN "*.TXT" EXCLUDE)

# Shell completions: bash and fish look a program's up by its name, zsh reads
# one file for all four.
set(WADTOOLS_BASH_COMPLETIONS ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(WADTOOLS_FISH_COMPLETIONS ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
set(WADTOOLS_ZSH_COMPLETIONS ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
foreach(program ${WADTOOLS_PROGRAMS})
  install(FILES completions/wadtools.bash DESTINATION ${WADTOOLS_BASH_COMPLETIONS} RENAME ${program})
  install(FILES completions/wadtools.fish DESTINATION ${WADTOOLS_FISH_COMPLETIONS} RENAME ${program}.fish)
endforeach()
install(FILES completions/_hexen_wad_tools DESTINATION ${WADTOOLS_ZSH_COMPLETIONS})

set(CPACK_PACKAGE_NAME ${WADTOOLS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "census of the maps in Hexen WAD files, for mappers and players")
set(CPACK_PACKAGE_DESCRIPTION
    "Console programs that read Hexen WAD files, never changing them, and tell what
their maps hold. MAPCENSUS counts, for every map, what a player of the chosen
mode, classes and skill levels meets (starts, monsters, weapons, items, keys,
health and armor on offer, exits, locked doors, moving floors, REJECT size)
and appends the census to a text report. MAPSCOUT shows the same census on
the screen, paced. LUMPSIFT copies the MAPINFO lumps of many WADs into one
text file.")
if(TARGET wadlisting)
  string(APPEND CPACK_PACKAGE_DESCRIPTION " wadlisting makes the DIR /W listing of a folder, which the
others read to examine many WADs at once.")
endif()
set(CPACK_PACKAGE_CONTACT "Hexen WAD tools maintainers <hexen-wad-tools@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies come from the libraries the programs link (dpkg-shlibdeps)
# and from those they open when a run needs them (libraries/).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${WADTOOLS_OPENED_PACKAGES}")
set(CPACK_GENERATOR DEB)
include(CPack)

if(WADTOOLS_TESTS)
  set(expected_programs ${WADTOOLS_PROGRAMS})
  string(REPLACE ";" "," expected_programs "${expected_programs}")
  add_test(NAME InstallHoldsEveryFile
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR}
            -DPREFIX=${CMAKE_BINARY_DIR}/install-check -DPROGRAMS=${expected_programs}
            -DMAN=${WADTOOLS_MAN} -DDOC_DIR=${WADTOOLS_DOC_DIR}
            -DBIN_DIR=${CMAKE_INSTALL_BINDIR} -DMAN_DIR=${CMAKE_INSTALL_MANDIR}
            -DBASH_DIR=${WADTOOLS_BASH_COMPLETIONS} -DFISH_DIR=${WADTOOLS_FISH_COMPLETIONS}
            -DZSH_DIR=${WADTOOLS_ZSH_COMPLETIONS} -DREADELF=${CMAKE_READELF}
            -P ${CMAKE_CURRENT_LIST_DIR}/check_install.cmake)
  add_test(NAME DebianPackageHoldsThePrograms
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DOUT=${CMAKE_BINARY_DIR}/deb-check
            -DPROGRAMS=${expected_programs} -DPACKAGE=${WADTOOLS_PACKAGE_NAME}
            -DDOC_DIR=${WADTOOLS_DOC_DIR} -DBASH_DIR=${WADTOOLS_BASH_COMPLETIONS}
            -DFISH_DIR=${WADTOOLS_FISH_COMPLETIONS} -DZSH_DIR=${WADTOOLS_ZSH_COMPLETIONS} -DREADELF=${CMAKE_READELF}
            "-DOPENED=${WADTOOLS_OPENED_PACKAGES}"
            -P ${CMAKE_CURRENT_LIST_DIR}/check_deb.cmake)
  add_test(NAME ShellCompletions
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/completions/check_completions.sh ${CMAKE_SOURCE_DIR}/completions)
endif()
