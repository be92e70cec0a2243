cmake_policy(VERSION 3.25)
# Installs the build into a fresh prefix: the program, its manual page, its desktop entry, its
# icon and the setup file's MIME type must land where desktops look for them, and the entry must
# start the program with that icon on a setup file;
# the engine's library, headers and CMake package where find_package looks; each package's
# licence and changelog where Debian looks.
set(prefix ${WORK}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
set(docs share/doc/zephyl share/doc/libzephyl-dev)
foreach(path bin/zephyl share/man/man1/zephyl.1.gz share/applications/zephyl.desktop
             share/icons/hicolor/64x64/apps/zephyl.png share/mime/packages/zephyl-setup.xml
             lib/libzephyl_engine.a include/zephyl/engine/expression.h
             lib/cmake/Zephyl/ZephylConfig.cmake lib/cmake/Zephyl/ZephylConfigVersion.cmake
             ${docs})
    if(NOT EXISTS ${prefix}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()

file(READ ${SOURCE}/LICENSE license)
foreach(doc ${docs})
    file(READ ${prefix}/${doc}/copyright copyright)
    if(NOT copyright STREQUAL license)
        message(FATAL_ERROR "${doc}/copyright is not the LICENSE")
    endif()
endforeach()

# Debian wants gzip -9n: the header carries no file name and no time stamp, and says "best".
set(gzip_header_9n "1f8b08000000000002")
foreach(gz share/man/man1/zephyl.1.gz share/doc/zephyl/changelog.Debian.gz
           share/doc/libzephyl-dev/changelog.Debian.gz)
    file(READ ${prefix}/${gz} header HEX LIMIT 9)
    if(NOT header STREQUAL gzip_header_9n)
        message(FATAL_ERROR "${gz} is not compressed with gzip -9n (header ${header})")
    endif()
endforeach()

# The manual page is section 1 and lists every option --help lists.
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -dc ${prefix}/share/man/man1/zephyl.1.gz OUTPUT_VARIABLE man)
execute_process(COMMAND ${prefix}/bin/zephyl --help OUTPUT_VARIABLE help)
if(NOT man MATCHES "\n\\.TH ZEPHYL \"1\"")
    message(FATAL_ERROR "the manual page is not titled for section 1")
endif()
string(REGEX MATCHALL "\n  --[a-z-]+" options "${help}")
foreach(option ${options})
    string(STRIP "${option}" option)
    string(REPLACE "-" "\\-" man_option "${option}")
    string(FIND "${man}" "${man_option}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the manual page lacks ${option}")
    endif()
endforeach()
list(LENGTH options option_count)
if(option_count LESS 10)
    message(FATAL_ERROR "found only ${option_count} options in --help: '${help}'")
endif()

file(STRINGS ${prefix}/share/applications/zephyl.desktop entry)
foreach(line "Exec=zephyl %f" "Icon=zephyl" "Type=Application"
             "MimeType=application/x-zephyl-setup;")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "the desktop entry lacks '${line}'")
    endif()
endforeach()
# The MIME type, built into a database as the system's trigger builds it, takes *.zephyl files.
find_program(UPDATE_MIME_DATABASE update-mime-database)
if(UPDATE_MIME_DATABASE)
    execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${prefix}/share/mime RESULT_VARIABLE status
                    ERROR_VARIABLE err)
    file(STRINGS ${prefix}/share/mime/globs2 globs)
    if(NOT status EQUAL 0 OR NOT "50:application/x-zephyl-setup:*.zephyl" IN_LIST globs)
        message(FATAL_ERROR "the MIME type does not take *.zephyl (${status}: ${err})")
    endif()
endif()
execute_process(COMMAND ${prefix}/bin/zephyl --version OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version MATCHES "^zephyl [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "the installed program answered '${version}' (status ${status})")
endif()
file(REMOVE_RECURSE ${prefix})
