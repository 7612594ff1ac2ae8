# What `cmake --install` puts under the prefix: the program, its man page and bash completion, the
# core library with its public header, a CMake package (find_package(odkaz CONFIG), target
# odkaz::core) and a pkg-config file. Both packages find the prefix from where they lie, so
# `--prefix` may differ from the prefix the build was configured with.
include(CMakePackageConfigHelpers)

set_target_properties(odkaz_core PROPERTIES EXPORT_NAME core)
set_target_properties(odkaz_text PROPERTIES EXPORT_NAME text)

install(TARGETS odkaz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS odkaz_core odkaz_text EXPORT odkazTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/odkaz DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_BINARY_DIR}/generated/odkaz/config.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/odkaz)
install(FILES doc/odkaz.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES doc/bash-completion/odkaz DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(ODKAZ_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/odkaz)
install(EXPORT odkazTargets NAMESPACE odkaz:: DESTINATION ${ODKAZ_CMAKE_DIR})
configure_package_config_file(cmake/odkazConfig.cmake.in ${PROJECT_BINARY_DIR}/odkazConfig.cmake
  INSTALL_DESTINATION ${ODKAZ_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/odkazConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/odkazConfig.cmake ${PROJECT_BINARY_DIR}/odkazConfigVersion.cmake
  DESTINATION ${ODKAZ_CMAKE_DIR})

file(RELATIVE_PATH pc_to_prefix "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
set(ODKAZ_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(ODKAZ_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(ODKAZ_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(cmake/odkaz.pc.in ${PROJECT_BINARY_DIR}/odkaz.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/odkaz.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
