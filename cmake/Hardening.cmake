# Release hardening: stack protector, source fortification, position-independent executables
# and a read-only relocation table bound at start-up. Sanitizer builds skip fortification,
# which ASan replaces with its own checks.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(_brisa_release "$<CONFIG:Release,RelWithDebInfo>")
add_compile_options("$<${_brisa_release}:-fstack-protector-strong>")
if(NOT BRISA_SANITIZE)
  add_compile_options("$<${_brisa_release}:-U_FORTIFY_SOURCE>" "$<${_brisa_release}:-D_FORTIFY_SOURCE=2>")
endif()
add_link_options("$<${_brisa_release}:LINKER:-z,relro,-z,now>")
unset(_brisa_release)

# Release executables keep their debug log lines quiet unless QT_LOGGING_RULES asks for them.
function(brisa_quiet_debug_log_in_release)
  foreach(_target IN LISTS ARGN)
    if(TARGET ${_target})
      target_compile_definitions(${_target} PRIVATE "$<$<CONFIG:Release,RelWithDebInfo>:BRISA_QUIET_DEBUG_LOG>")
    endif()
  endforeach()
endfunction()
