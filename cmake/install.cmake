# What `cmake --install` puts under the prefix: the program, its man page and bash completion, the
# core library with its public header, a CMake package (find_package(odkaz CONFIG), target
# odkaz::core) and a pkg-config file.
include(CMakePackageConfigHelpers)

set_target_properties(odkaz_core PROPERTIES EXPORT_NAME core)
set_target_properties(odkaz_text PROPERTIES EXPORT_NAME text)

install(TARGETS odkaz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS odkaz_core odkaz_text EXPORT odkazTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/odkaz DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_BINARY_DIR}/generated/odkaz/config.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/odkaz)
install(FILES doc/odkaz.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(ODKAZ_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/odkaz)
install(EXPORT odkazTargets NAMESPACE odkaz:: DESTINATION ${ODKAZ_CMAKE_DIR})
configure_package_config_file(cmake/odkazConfig.cmake.in ${PROJECT_BINARY_DIR}/odkazConfig.cmake
  INSTALL_DESTINATION ${ODKAZ_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/odkazConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/odkazConfig.cmake ${PROJECT_BINARY_DIR}/odkazConfigVersion.cmake
  DESTINATION ${ODKAZ_CMAKE_DIR})

configure_file(cmake/odkaz.pc.in ${PROJECT_BINARY_DIR}/odkaz.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/odkaz.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
