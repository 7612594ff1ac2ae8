# odkaz_library_code(TARGET): code that may go into a shared object (position-independent) and
# shows the outside only what the public headers mark with ODKAZ_EXPORT.
function(odkaz_library_code target)
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
