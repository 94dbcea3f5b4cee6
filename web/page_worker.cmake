# Writes the page's worker from its template: the files of this build with
# their SHA-256 digests, and a version made of them all.
#   cmake -DDIR=build-web/web -DFILES="a;b" -DLATER="c" -DTEMPLATE=vorka-worker.js.in -DOUTPUT=... -P page_worker.cmake
set(entries "")
set(all "")
foreach(name IN LISTS FILES)
  file(SHA256 ${DIR}/${name} digest)
  list(APPEND entries "  \"${name}\": \"${digest}\"")
  string(APPEND all "${name} ${digest}\n")
endforeach()
list(JOIN entries ",\n" joined)
set(VORKA_PAGE_FILES "{\n${joined}\n}")
# The files kept when first asked for (LATER), in the version too.
set(entries "")
foreach(name IN LISTS LATER)
  file(SHA256 ${DIR}/${name} digest)
  list(APPEND entries "  \"${name}\": \"${digest}\"")
  string(APPEND all "later ${name} ${digest}\n")
endforeach()
list(JOIN entries ",\n" joined)
set(VORKA_PAGE_LATER_FILES "{\n${joined}\n}")
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 VORKA_PAGE_VERSION)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
