# Run by CPack on the staged files before it packs them: refuses a build whose libraries would miss
# Debian's multiarch folder or whose changelog does not name the version, then compresses the man
# pages and the changelogs as Debian wants them (gzip -9n).
if(NOT CPACK_ODKAZ_MULTIARCH_LIBDIR STREQUAL "lib/" AND NOT CPACK_ODKAZ_LIBDIR STREQUAL CPACK_ODKAZ_MULTIARCH_LIBDIR)
  message(FATAL_ERROR "The Debian packages want the libraries in /usr/${CPACK_ODKAZ_MULTIARCH_LIBDIR}, this build puts "
    "them in ${CPACK_ODKAZ_LIBDIR}: configure it with -DCMAKE_INSTALL_PREFIX=/usr (the preset deb does).")
endif()

file(STRINGS ${CPACK_ODKAZ_CHANGELOG} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "${CPACK_ODKAZ_CHANGELOG} begins with \"${changelog_top}\", not with an entry for "
    "${CPACK_PACKAGE_NAME} ${CPACK_PACKAGE_VERSION}")
endif()

find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(file MATCHES "/share/man/man[^/]+/[^/]+$|/share/doc/[^/]+/changelog$" AND NOT file MATCHES "\\.gz$")
    execute_process(COMMAND ${GZIP} -9n ${file} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip ${file} failed")
    endif()
  endif()
endforeach()
