# Read by CPack before it builds the Debian packages: refuses a build whose libraries would miss
# Debian's multiarch folder, and a changelog whose latest entry is not for this version.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
if(NOT CPACK_ODKAZ_MULTIARCH_LIBDIR STREQUAL "lib/" AND NOT CPACK_ODKAZ_LIBDIR STREQUAL CPACK_ODKAZ_MULTIARCH_LIBDIR)
  message(FATAL_ERROR "The Debian packages want the libraries in /usr/${CPACK_ODKAZ_MULTIARCH_LIBDIR}, this build puts "
    "them in ${CPACK_ODKAZ_LIBDIR}: configure it with -DCMAKE_INSTALL_PREFIX=/usr (the preset deb does).")
endif()
file(READ ${CPACK_ODKAZ_CHANGELOG} changelog LIMIT 200)
string(REGEX MATCH "^[^\n]*" changelog_top "${changelog}")
if(NOT changelog_top MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "${CPACK_ODKAZ_CHANGELOG} begins with \"${changelog_top}\", not with an entry for "
    "${CPACK_PACKAGE_NAME} ${CPACK_PACKAGE_VERSION}")
endif()
