# ODKAZ_SANITIZE: everything built with the address and undefined-behaviour sanitizers.
if(ODKAZ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# ODKAZ_SANITIZE_THREAD: everything built with ThreadSanitizer, for the conversion in chunks and
# the writer thread (it cannot be combined with the address sanitizer).
if(ODKAZ_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# ODKAZ_FUZZ (clang, the fuzz preset): everything built with libFuzzer's coverage, so that the
# fuzzer follows the edges of the conversion itself and not only those of its target.
option(ODKAZ_FUZZ "Build everything with libFuzzer's coverage instrumentation (clang)" OFF)
if(ODKAZ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ODKAZ_FUZZ needs clang with libFuzzer")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
