# What installing and packaging need to know besides the client settings. A real build sets
# the carrier's own values; the defaults serve development.
include(GNUInstallDirs)

set(BRISA_APP_ID "cn.brisa.client" CACHE STRING
  "Reverse-DNS application id: desktop entry, AppStream id, icon and window desktop file name")
set(BRISA_SCREENSHOT_BASE_URL "https://brisa.cn/screenshots/" CACHE STRING
  "Where the AppStream screenshots (docs/*.png) are published, ending in a slash")
set(BRISA_PACKAGE_MAINTAINER "The brisa developers <brisa@brisa.cn>" CACHE STRING
  "Maintainer of the Debian packages: NAME <ADDRESS>")

brisa_require_form(BRISA_APP_ID "${BRISA_APP_ID}" "^[a-z][a-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"
  "a reverse-DNS name of at least two parts, without hyphens (cn.example.client)")
brisa_require_form(BRISA_SCREENSHOT_BASE_URL "${BRISA_SCREENSHOT_BASE_URL}" "^https?://[^/?#]+(/.*)?/$"
  "an absolute http or https URL ending in a slash")
brisa_require_form(BRISA_PACKAGE_MAINTAINER "${BRISA_PACKAGE_MAINTAINER}" "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$"
  "NAME <ADDRESS>")

# The release history is packaging/changelog (Debian's format): its newest entry must be this
# version, and its date is the release date of the AppStream metadata.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog _brisa_changelog)
list(GET _brisa_changelog 0 _brisa_newest)
if(NOT _brisa_newest MATCHES "^brisa \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog must start with an entry \"brisa (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
list(FILTER _brisa_changelog INCLUDE REGEX "^ -- ")
list(GET _brisa_changelog 0 _brisa_trailer)
if(NOT _brisa_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in \"${_brisa_trailer}\"")
endif()
set(_brisa_day ${CMAKE_MATCH_1})
set(_brisa_year ${CMAKE_MATCH_3})
set(_brisa_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _brisa_months ${CMAKE_MATCH_2} _brisa_month)
math(EXPR _brisa_month "${_brisa_month} + 1")
if(_brisa_month LESS 1)
  message(FATAL_ERROR "packaging/changelog: unknown month in \"${_brisa_trailer}\"")
endif()
string(REGEX REPLACE "^([0-9])$" "0\\1" _brisa_month "${_brisa_month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" _brisa_day "${_brisa_day}")
set(BRISA_RELEASE_DATE "${_brisa_year}-${_brisa_month}-${_brisa_day}")

# Installing (and CPack, which installs) takes what is built and builds nothing itself: the
# package tests run CPack on the tree the tests run from, alongside other tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
