# Debian packages, made with cpack -G DEB: zephyl (the program) and libzephyl-dev (the engine's
# static library, headers and CMake package, which needs no Qt). Each carries the licence as its
# copyright file and the changelog, as Debian requires of every package.
include(GNUInstallDirs)

set(ZEPHYL_DEB_RELEASE 1)
set(changelog_source ${PROJECT_SOURCE_DIR}/packaging/changelog)

# The newest changelog entry must name the version the package is built with.
file(STRINGS ${changelog_source} newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^zephyl \\(${PROJECT_VERSION}-${ZEPHYL_DEB_RELEASE}\\) ")
    message(FATAL_ERROR "packaging/changelog starts with '${newest_entry}', but the package is "
                        "version ${PROJECT_VERSION}-${ZEPHYL_DEB_RELEASE}")
endif()

# Compressed as Debian wants it: best compression, no name or time stamp inside.
find_program(GZIP gzip REQUIRED)
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian)
add_custom_command(
    OUTPUT ${changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${changelog_source} ${changelog}
    COMMAND ${GZIP} -9nf ${changelog}
    DEPENDS ${changelog_source}
    VERBATIM)
add_custom_target(zephyl_changelog ALL DEPENDS ${changelog}.gz)

# The install component `component` becomes the Debian package `package`.
function(zephyl_debian_package component package)
    set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_dir} RENAME copyright
            COMPONENT ${component})
    install(FILES ${changelog}.gz DESTINATION ${doc_dir} COMPONENT ${component})
    # lintian expects a package's first upload to close its "intent to package" bug; these
    # packages are not uploaded to Debian, so there is none.
    set(overrides ${PROJECT_BINARY_DIR}/packaging/lintian/${package})
    file(WRITE ${overrides}
         "# Built for users of Zephyl, not uploaded to Debian: there is no ITP bug to close.\n"
         "${package}: initial-upload-closes-no-bugs\n")
    install(FILES ${overrides} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
            COMPONENT ${component})
    string(TOUPPER ${component} upper)
    set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package} PARENT_SCOPE)
endfunction()
zephyl_debian_package(program zephyl)
zephyl_debian_package(engine libzephyl-dev)

set(CPACK_PACKAGE_NAME zephyl)
set(CPACK_PACKAGE_VENDOR "Zephyl developers")
set(CPACK_PACKAGE_CONTACT "Zephyl developers <zephyl@users.noreply.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZEPHYL_DEB_RELEASE})
set(CPACK_PACKAGE_INSTALL_DIRECTORY zephyl)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program engine)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)

# The first line of a description is its synopsis.
string(CONCAT CPACK_DEBIAN_PROGRAM_DESCRIPTION
    "plots a function f(x,y) as a coloured level map\n"
    "Zephyl plots a function of two variables as a coloured level map over a\n"
    "rectangular grid: type an expression in x and y or pick a ready equation, set\n"
    "the grid, the colour levels and the scheme, and press Calculate. From the\n"
    "command line it renders plots to image files and writes the grid values as\n"
    "CSV, also without a display.")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION science)
# The library dependencies come from dpkg-shlibdeps (package dpkg-dev); the Qt platform plugins
# that show a window are only recommended by libqt6gui6, so they are named, and so is the font the
# windows are laid out for (Liberation Sans, their interface font and what their Arial resolves to).
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")

string(CONCAT CPACK_DEBIAN_ENGINE_DESCRIPTION
    "expression engine of Zephyl, as a static library\n"
    "The engine compiles an expression text such as sin(x) * cos(y) into a postfix\n"
    "program and evaluates it over dynamically typed values and named variables.\n"
    "It uses the C++ standard library, and SLEEF for the library functions. This\n"
    "package holds the library, its headers and a CMake package:\n"
    "find_package(Zephyl), then link Zephyl::engine.")
set(CPACK_DEBIAN_ENGINE_PACKAGE_SECTION libdevel)
# A program linking the static engine links SLEEF too, which the CMake package finds with
# pkg-config.
set(CPACK_DEBIAN_ENGINE_PACKAGE_DEPENDS "libsleef-dev, pkg-config")

include(CPack)
