# The engine as a CMake package, so that other projects build with find_package(Zephyl) and
# link Zephyl::engine.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(ZEPHYL_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zephyl)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZephylConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/ZephylConfig.cmake
                              INSTALL_DESTINATION ${ZEPHYL_PACKAGE_DIR})
# Before 1.0 a minor version may change the API.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZephylConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(EXPORT ZephylTargets NAMESPACE Zephyl:: DESTINATION ${ZEPHYL_PACKAGE_DIR}
        COMPONENT engine)
install(FILES ${PROJECT_BINARY_DIR}/ZephylConfig.cmake ${PROJECT_BINARY_DIR}/ZephylConfigVersion.cmake
        DESTINATION ${ZEPHYL_PACKAGE_DIR} COMPONENT engine)
