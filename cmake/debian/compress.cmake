# Run by CPack on the staged files before it packs them: compresses the man pages and the
# changelogs as Debian wants them (gzip -9n).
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
