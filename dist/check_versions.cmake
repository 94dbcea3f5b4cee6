# The changelog's newest entry (less its Debian revision) and the AppStream
# description's newest release name the version the project builds
# (cmake -DVERSION= -DCHANGELOG= -DMETAINFO= -P).
file(STRINGS ${CHANGELOG} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^vorka \\(([^)-]+)-[0-9][^)]*\\) ")
  message(FATAL_ERROR "${CHANGELOG}: the first line is no changelog entry of a version and a Debian revision: ${changelog_top}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: the newest entry is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"")
  message(FATAL_ERROR "${METAINFO}: no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${METAINFO}: the newest release is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
message(STATUS "changelog and metainfo are at ${VERSION}")
