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
