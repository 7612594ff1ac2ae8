# The Debian packages CPack builds (`cmake --workflow --preset deb`, or `cpack` in a build
# configured with -DCMAKE_INSTALL_PREFIX=/usr): odkaz, the program with its man page and bash
# completion; libodkaz1, the shared library alone, so that programs linked against it need no
# headers; libodkaz-dev, the headers, the static libraries, the link libodkaz.so, the CMake package
# and the pkg-config files. Each carries the licence in Debian's copyright format and the changelog.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME odkaz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "odkaz developers <odkaz@example.org>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program library development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Each package's synopsis is the first line of its description below, with nothing put before it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME odkaz)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "link Bible citations in Czech HTML pages
odkaz reads HTML pages written in Czech and writes copies in which Bible
citations such as Gn 1,2-5.7 or Mt 5 become links to the book pages of a
Bible web site; every other byte stays as it was. It works on a text-mode
screen of its own, in scripted mode, and from the command line on many files
and whole sites at once.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libodkaz${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# dpkg's ldconfig trigger renews the loader's cache (CPack's own scripts call ldconfig as well).
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "library linking Bible citations in Czech HTML pages
The shared library of odkaz: it finds the Bible citations in a Czech HTML page
and writes the page with each of them made a link, or lists them, through C++
and C calls. It does no I/O of its own.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libodkaz-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${CPACK_DEBIAN_LIBRARY_PACKAGE_NAME} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "library linking Bible citations in Czech HTML pages - development files
The headers <odkaz/odkaz.hpp> (C++) and <odkaz/odkaz.h> (C), the static
libraries, the CMake package (find_package(odkaz)) and the pkg-config files
odkaz and odkaz-static for programs that use the odkaz library.")

# The licence in Debian's machine-readable form, made from LICENSE: its copyright line, and its
# text as the licence paragraph.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
set(licence_text "")
set(licence_holder "")
foreach(line IN LISTS licence_lines)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(licence_holder "${CMAKE_MATCH_1}")
  endif()
  if(line STREQUAL "")
    string(APPEND licence_text " .\n")
  else()
    string(APPEND licence_text " ${line}\n")
  endif()
endforeach()
if(licence_holder STREQUAL "")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/debian/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${PROJECT_NAME}\n"
  "Upstream-Contact: ${CPACK_PACKAGE_CONTACT}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${licence_holder}\n"
  "License: Expat\n"
  "${licence_text}")

# Only the packages carry them: a plain `cmake --install` leaves them out.
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} name)
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright cmake/debian/changelog
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${name}_PACKAGE_NAME}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# Checks of the build before CPack starts, and the compression of the staged files.
set(CPACK_ODKAZ_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(CPACK_ODKAZ_MULTIARCH_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
set(CPACK_ODKAZ_CHANGELOG ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/debian/checks.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/compress.cmake)

include(CPack)
