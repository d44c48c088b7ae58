# The client settings are build constants. A real build sets the platform's own values;
# the defaults serve development against the local brisa-service.
set(BRISA_SERVICE_ENDPOINT_URL "http://127.0.0.1:8080/intfbrisa/ws/phoneintf" CACHE STRING "SOAP endpoint of the platform's web service")
set(BRISA_PAYLOAD_KEY "brisa-dev-payload-key-24" CACHE STRING "24-byte 3DES key, printable ASCII")
set(BRISA_PAYLOAD_IV "devIV-08" CACHE STRING "8-byte CBC initialisation vector, printable ASCII")
set(BRISA_SMS_SERVICE_NUMBER "10658888" CACHE STRING "SMS access number of the platform, 8 digits")
set(BRISA_BANK_REGISTRATION_NUMBER "10658888001" CACHE STRING "SMS number for bank account registration, 11 digits")
set(BRISA_HOTLINE_NUMBER "40088810086" CACHE STRING "Customer service telephone number, 11 digits")
set(BRISA_WEBSITE_URL "http://127.0.0.1:8080/" CACHE STRING "Web site of the platform")
set(BRISA_REACHABILITY_HOST "127.0.0.1" CACHE STRING "Host probed by the network-status monitor")

function(brisa_require_form name value regex what)
  if(NOT value MATCHES "${regex}")
    message(FATAL_ERROR "${name} = \"${value}\" must be ${what}")
  endif()
endfunction()

brisa_require_form(BRISA_SERVICE_ENDPOINT_URL "${BRISA_SERVICE_ENDPOINT_URL}"
  "^https?://[^/?#]+/intfbrisa/ws/phoneintf$" "an absolute http or https URL whose path is /intfbrisa/ws/phoneintf")
brisa_require_form(BRISA_PAYLOAD_KEY "${BRISA_PAYLOAD_KEY}" "^[ -~]+$" "printable ASCII")
string(LENGTH "${BRISA_PAYLOAD_KEY}" _len)
if(NOT _len EQUAL 24)
  message(FATAL_ERROR "BRISA_PAYLOAD_KEY must be exactly 24 bytes (it is ${_len})")
endif()
brisa_require_form(BRISA_PAYLOAD_IV "${BRISA_PAYLOAD_IV}" "^[ -~]+$" "printable ASCII")
string(LENGTH "${BRISA_PAYLOAD_IV}" _len)
if(NOT _len EQUAL 8)
  message(FATAL_ERROR "BRISA_PAYLOAD_IV must be exactly 8 bytes (it is ${_len})")
endif()
brisa_require_form(BRISA_SMS_SERVICE_NUMBER "${BRISA_SMS_SERVICE_NUMBER}" "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$" "8 decimal digits")
brisa_require_form(BRISA_BANK_REGISTRATION_NUMBER "${BRISA_BANK_REGISTRATION_NUMBER}"
  "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$" "11 decimal digits")
brisa_require_form(BRISA_HOTLINE_NUMBER "${BRISA_HOTLINE_NUMBER}"
  "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$" "11 decimal digits")
brisa_require_form(BRISA_WEBSITE_URL "${BRISA_WEBSITE_URL}" "^https?://[^/?#]+(/.*)?$" "an absolute http or https URL")
brisa_require_form(BRISA_REACHABILITY_HOST "${BRISA_REACHABILITY_HOST}" "^[A-Za-z0-9.-]+$" "a host name")

# C++ string literals: escape backslashes and quotes of the printable-ASCII key and IV.
foreach(_v BRISA_PAYLOAD_KEY BRISA_PAYLOAD_IV)
  string(REPLACE "\\" "\\\\" _esc "${${_v}}")
  string(REPLACE "\"" "\\\"" _esc "${_esc}")
  set(${_v}_LITERAL "${_esc}")
endforeach()
set(BRISA_APP_VERSION "${PROJECT_VERSION}")
configure_file(${PROJECT_SOURCE_DIR}/src/settings/ClientSettingsValues.cpp.in
  ${PROJECT_BINARY_DIR}/generated/ClientSettingsValues.cpp @ONLY)
