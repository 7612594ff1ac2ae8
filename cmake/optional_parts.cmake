# The tests and the benchmarks, each built with a library the program itself does without.
# ODKAZ_TESTS and ODKAZ_BENCHMARKS are AUTO (the default: built when the library is installed,
# and the configure step says what it leaves out), ON (the library is required) or OFF.

# odkaz_optional_part(OPTION PACKAGE DEBIAN_PACKAGES WHAT RESULT): sets RESULT to whether the part
# WHAT, which needs the CMake package PACKAGE (Debian's DEBIAN_PACKAGES), is built.
function(odkaz_optional_part option package debian what result)
  if(${option} STREQUAL "AUTO")
    find_package(${package} QUIET)
    if(${package}_FOUND)
      set(${result} ON PARENT_SCOPE)
    else()
      set(${result} OFF PARENT_SCOPE)
      message(STATUS "${package} not found: leaving out ${what} (Debian: ${debian}; `.ci/install-deps` installs them)")
    endif()
  elseif(${option})
    find_package(${package})
    if(NOT ${package}_FOUND)
      message(FATAL_ERROR "${option}=ON needs ${package}: install ${debian} (`.ci/install-deps` installs them), "
                          "or configure with -D${option}=OFF")
    endif()
    set(${result} ON PARENT_SCOPE)
  else()
    set(${result} OFF PARENT_SCOPE)
  endif()
endfunction()

set(ODKAZ_TESTS AUTO CACHE STRING "Build the tests and the fuzz target (need GoogleTest): AUTO, ON or OFF")
set(ODKAZ_BENCHMARKS AUTO CACHE STRING "Build the benchmark program (needs Google Benchmark): AUTO, ON or OFF")
set_property(CACHE ODKAZ_TESTS PROPERTY STRINGS AUTO ON OFF)
set_property(CACHE ODKAZ_BENCHMARKS PROPERTY STRINGS AUTO ON OFF)
odkaz_optional_part(ODKAZ_TESTS GTest "libgtest-dev libgmock-dev" "the tests and the fuzz target" odkaz_tests)
odkaz_optional_part(ODKAZ_BENCHMARKS benchmark "libbenchmark-dev" "the benchmark program" odkaz_benchmarks)
