# What `cmake --install` puts under the prefix: the program, its man page and bash completion, the
# shared library libodkaz.so.1 and the static core library with their public headers (C++ and C),
# a CMake package (find_package(odkaz CONFIG), targets odkaz::odkaz, the shared library, and
# odkaz::core, the static one) and pkg-config files (odkaz, the shared library; odkaz-static).
# Both packages find the prefix from where they lie, so `--prefix` may differ from the prefix the
# build was configured with (save the pkg-config files of a build for /usr, which name it). The
# parts are the components the Debian packages are made of (cmake/package.cmake): program, library
# (the shared library) and development.
include(CMakePackageConfigHelpers)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)

set_target_properties(odkaz_core PROPERTIES EXPORT_NAME core)
set_target_properties(odkaz_text PROPERTIES EXPORT_NAME text)
set_target_properties(odkaz_shared PROPERTIES EXPORT_NAME odkaz)

install(TARGETS odkaz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS odkaz_core odkaz_text odkaz_shared EXPORT odkazTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development)
install(DIRECTORY include/odkaz DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/generated/odkaz/config.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/odkaz
  COMPONENT development)
install(FILES doc/odkaz.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES doc/bash-completion/odkaz DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(ODKAZ_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/odkaz)
install(EXPORT odkazTargets NAMESPACE odkaz:: DESTINATION ${ODKAZ_CMAKE_DIR} COMPONENT development)
configure_package_config_file(cmake/odkazConfig.cmake.in ${PROJECT_BINARY_DIR}/odkazConfig.cmake
  INSTALL_DESTINATION ${ODKAZ_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/odkazConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/odkazConfig.cmake ${PROJECT_BINARY_DIR}/odkazConfigVersion.cmake
  DESTINATION ${ODKAZ_CMAKE_DIR} COMPONENT development)

file(RELATIVE_PATH pc_to_prefix "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
set(ODKAZ_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
# A build for the system's own /usr (the Debian packages) names it, so that pkg-config leaves its
# folders out of the flags as it does for every package of the system.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(ODKAZ_PC_PREFIX /usr)
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(ODKAZ_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(ODKAZ_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(cmake/odkaz.pc.in ${PROJECT_BINARY_DIR}/odkaz.pc @ONLY)
configure_file(cmake/odkaz-static.pc.in ${PROJECT_BINARY_DIR}/odkaz-static.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/odkaz.pc ${PROJECT_BINARY_DIR}/odkaz-static.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
