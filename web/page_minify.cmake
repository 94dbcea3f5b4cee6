# The page's HTML as it is served: without its comments and its indentation.
#   cmake -DINPUT=web/index.html -DOUTPUT=build-web/web/index.html -P page_minify.cmake
#
# A browser shows any run of blanks between words as one, so each run becomes
# one character (a line break where the run had one, so that the file stays
# readable by line); the page has no <pre>, <textarea> text or inline script
# whose blanks would count, and no attribute that needs two blanks in a row.
cmake_minimum_required(VERSION 3.25)
file(READ ${INPUT} html)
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
