# The languages of the game, read from the one list the program has
# (kLanguages in src/base/language.hpp), so that the data files, the install
# and the web page follow it:
#
#   VORKA_LANGUAGES          the codes, the game's own (Finnish) first
#   VORKA_TRANSLATIONS       the data folders of the languages but the first
#   VORKA_LANGUAGE_FOLDER_<code>, VORKA_LANGUAGE_NAME_<code>
#
# A row of that list is one line: {"code", "name", "folder"},
set(VORKA_LANGUAGE_LIST ${CMAKE_SOURCE_DIR}/src/base/language.hpp)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VORKA_LANGUAGE_LIST})
file(STRINGS ${VORKA_LANGUAGE_LIST} vorka_language_rows REGEX "^ *{\"[a-z]+\", \"[^\"]+\", \"[a-z]*\"},")
set(VORKA_LANGUAGES "")
set(VORKA_TRANSLATIONS "")
foreach(row IN LISTS vorka_language_rows)
  string(REGEX MATCH "{\"([a-z]+)\", \"([^\"]+)\", \"([a-z]*)\"}" _ "${row}")
  set(code "${CMAKE_MATCH_1}")
  set(folder "${CMAKE_MATCH_3}")
  set(VORKA_LANGUAGE_NAME_${code} "${CMAKE_MATCH_2}")
  set(VORKA_LANGUAGE_FOLDER_${code} "${folder}")
  if(NOT VORKA_LANGUAGES)
    if(NOT folder STREQUAL "")
      message(FATAL_ERROR "The first language of ${VORKA_LANGUAGE_LIST} keeps its data in the data folder itself")
    endif()
  elseif(folder STREQUAL "")
    message(FATAL_ERROR "The language ${code} of ${VORKA_LANGUAGE_LIST} needs a data folder of its own")
  else()
    list(APPEND VORKA_TRANSLATIONS ${folder})
  endif()
  list(APPEND VORKA_LANGUAGES ${code})
endforeach()
if(NOT VORKA_LANGUAGES)
  message(FATAL_ERROR "No languages read from ${VORKA_LANGUAGE_LIST}")
endif()
