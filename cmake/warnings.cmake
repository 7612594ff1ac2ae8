# odkaz_warnings(TARGET): the project's warnings on a target; errors with ODKAZ_WERROR.
set(ODKAZ_WARNINGS -Wall -Wextra -Wpedantic)
if(ODKAZ_WERROR)
  list(APPEND ODKAZ_WARNINGS -Werror)
endif()

function(odkaz_warnings target)
  target_compile_options(${target} PRIVATE ${ODKAZ_WARNINGS})
endfunction()
