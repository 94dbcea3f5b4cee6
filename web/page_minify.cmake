# The page's HTML as it is served: without its comments and its indentation,
# and with one script tag for the deferred scripts served in one bundle
# (BUNDLED: their names but the last's, whose tag stays, comma-separated):
#   cmake -DINPUT=web/index.html -DOUTPUT=build-web/web/index.html -DBUNDLED=a.js,b.js -P page_minify.cmake
# or the bundle itself, the parts one after the other, the parts' own
# files gone from the folder (PARTS: their paths, comma-separated):
#   cmake -DPARTS=parts/a.js,parts/b.js,parts/vorka-page.js -DOUTPUT=build-web/web/vorka-page.js -P page_minify.cmake
#
# A browser shows any run of blanks between words as one, so each run becomes
# one character (a line break where the run had one, so that the file stays
# readable by line); the page has no <pre>, <textarea> text or inline script
# whose blanks would count, and no attribute that needs two blanks in a row.
cmake_minimum_required(VERSION 3.25)
if(DEFINED PARTS)
  string(REPLACE "," ";" parts "${PARTS}")
  get_filename_component(folder ${OUTPUT} DIRECTORY)
  file(WRITE ${OUTPUT} "")
  foreach(part IN LISTS parts)
    file(READ ${part} text)
    file(APPEND ${OUTPUT} "${text}")
    get_filename_component(name ${part} NAME)
    if(NOT "${folder}/${name}" STREQUAL OUTPUT)
      file(REMOVE ${folder}/${name} ${folder}/${name}.gz ${folder}/${name}.br)
    endif()
  endforeach()
  return()
endif()

file(READ ${INPUT} html)
string(REPLACE "," ";" bundled "${BUNDLED}")
foreach(name IN LISTS bundled)
  set(tag "<script src=\"${name}\" defer></script>\n")
  string(FIND "${html}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${INPUT} does not ask for ${name} as the bundle's parts are asked for: ${tag}")
  endif()
  string(REPLACE "${tag}" "" html "${html}")
endforeach()
set(out "")
while(TRUE)
  string(FIND "${html}" "<!--" begin)
  if(begin EQUAL -1)
    string(APPEND out "${html}")
    break()
  endif()
  string(SUBSTRING "${html}" 0 ${begin} before)
  string(APPEND out "${before}")
  string(SUBSTRING "${html}" ${begin} -1 html)
  string(FIND "${html}" "-->" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "${INPUT}: a comment that does not end")
  endif()
  math(EXPR end "${end} + 3")
  string(SUBSTRING "${html}" ${end} -1 html)
endwhile()
string(REGEX REPLACE "[ \t\r]*\n[ \t\r\n]*" "\n" out "${out}")
string(REGEX REPLACE "[ \t]+" " " out "${out}")
string(STRIP "${out}" out)
file(WRITE ${OUTPUT} "${out}\n")
