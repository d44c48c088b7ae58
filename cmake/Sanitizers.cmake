# BRISA_SANITIZE: every target of this project built and linked with AddressSanitizer and
# UndefinedBehaviorSanitizer (LeakSanitizer comes with ASan). Any undefined behaviour stops the
# program, so a test cannot pass over it. scripts/test-sanitized configures such a build with clang.
option(BRISA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(BRISA_SANITIZE)
  set(BRISA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${BRISA_SANITIZER_FLAGS})
  add_link_options(${BRISA_SANITIZER_FLAGS})
  # Timing checks skip themselves here: the sanitizers slow some code far more than other code.
  add_compile_definitions(BRISA_SANITIZED)
endif()
