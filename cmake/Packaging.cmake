# What installing and packaging need to know besides the client settings. A real build sets
# the carrier's own values; the defaults serve development.
include(GNUInstallDirs)

set(BRISA_APP_ID "cn.brisa.client" CACHE STRING
  "Reverse-DNS application id: desktop entry, AppStream id, icon and window desktop file name")
set(BRISA_SCREENSHOT_BASE_URL "" CACHE STRING
  "Where the AppStream screenshots (docs/*.png) are published: an https URL ending in a slash, or empty for none")

set(BRISA_DEVELOPER_NAME "The brisa developers")

brisa_require_form(BRISA_APP_ID "${BRISA_APP_ID}" "^[a-z][a-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"
  "a reverse-DNS name of at least two parts, without hyphens (cn.example.client)")
brisa_require_form(BRISA_SCREENSHOT_BASE_URL "${BRISA_SCREENSHOT_BASE_URL}" "^(https://[^/?#]+(/.*)?/)?$"
  "empty, or an absolute https URL ending in a slash")

# The release history is debian/changelog: its newest entry must be this version. Each entry is
# a release of the AppStream metadata (BRISA_RELEASES: VERSION=yyyy-MM-dd, newest first), and
# the newest one's date is the manual pages' date (BRISA_RELEASE_DATE).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog)
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog _brisa_changelog)
set(_brisa_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(BRISA_RELEASES)
set(_brisa_version)
foreach(_brisa_line IN LISTS _brisa_changelog)
  if(_brisa_line MATCHES "^brisa \\(([^)]+)\\) ")
    if(_brisa_version)
      message(FATAL_ERROR "debian/changelog: the entry ${_brisa_version} has no trailer line")
    endif()
    set(_brisa_version ${CMAKE_MATCH_1})
  elseif(_brisa_line MATCHES "^ -- ")
    if(NOT _brisa_line MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      message(FATAL_ERROR "debian/changelog: no date in \"${_brisa_line}\"")
    endif()
    set(_brisa_day ${CMAKE_MATCH_1})
    set(_brisa_year ${CMAKE_MATCH_3})
    list(FIND _brisa_months ${CMAKE_MATCH_2} _brisa_month)
    math(EXPR _brisa_month "${_brisa_month} + 1")
    if(_brisa_month LESS 1 OR NOT _brisa_version)
      message(FATAL_ERROR "debian/changelog: a misplaced or undated trailer \"${_brisa_line}\"")
    endif()
    string(REGEX REPLACE "^([0-9])$" "0\\1" _brisa_month "${_brisa_month}")
    string(REGEX REPLACE "^([0-9])$" "0\\1" _brisa_day "${_brisa_day}")
    list(APPEND BRISA_RELEASES "${_brisa_version}=${_brisa_year}-${_brisa_month}-${_brisa_day}")
    set(_brisa_version)
  endif()
endforeach()
list(GET BRISA_RELEASES 0 _brisa_newest)
if(NOT _brisa_newest MATCHES "^([^=]+)=(.+)$")
  message(FATAL_ERROR "debian/changelog must start with an entry \"brisa (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
set(BRISA_RELEASE_DATE "${CMAKE_MATCH_2}")

# Installing takes what is built and builds nothing itself: the package tests make the packages
# from the tree the tests run from, alongside other tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Writes the AppStream metadata (packaging/brisa.metainfo.xml.in) to OUTPUT: the homepage only
# when WEBSITE is an https URL and the screenshots only under an https SCREENSHOT_BASE, since
# software centres refuse plain-http addresses; the releases are the changelog's.
function(brisa_write_metainfo output website screenshot_base)
  set(template ${PROJECT_SOURCE_DIR}/packaging/brisa.metainfo.xml.in)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
  file(READ ${template} text)
  if(NOT website MATCHES "^https://")
    string(REGEX REPLACE "\n *<url type=\"homepage\">[^\n]*" "" text "${text}")
  endif()
  if(NOT screenshot_base MATCHES "^https://")
    string(REGEX REPLACE "\n *<screenshots>.*</screenshots>" "" text "${text}")
  endif()
  set(BRISA_WEBSITE_URL "${website}")
  set(BRISA_SCREENSHOT_BASE_URL "${screenshot_base}")
  set(BRISA_METAINFO_RELEASES)
  foreach(release IN LISTS BRISA_RELEASES)
    string(REGEX MATCH "^([^=]+)=(.+)$" release "${release}")
    list(APPEND BRISA_METAINFO_RELEASES "<release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\"/>")
  endforeach()
  list(JOIN BRISA_METAINFO_RELEASES "\n    " BRISA_METAINFO_RELEASES)
  file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
endfunction()
