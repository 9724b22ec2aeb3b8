# web_offline.cmake -- writes the site's service worker (web/sw.js) with the release's
# cache name and the list of every file the site holds, as built, with its SHA-256.
# Usage: cmake -DSITE=<site dir> -DVERSION=<x.y.z> -DTEMPLATE=<web/sw.js> -P web_offline.cmake
#
# The cache name is the version and a digest of the files' names and contents: a rebuild
# that changes any file is a new cache, never a mix with the one before. Precompressed
# copies (.gz, .br) are for servers that pick them; the worker keeps the files they stand for.
foreach(var SITE VERSION TEMPLATE)
  if(NOT ${var})
    message(FATAL_ERROR "web_offline.cmake: ${var} not set")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE ${SITE} LIST_DIRECTORIES false ${SITE}/*)
list(FILTER files EXCLUDE REGEX "^sw\\.js$|\\.(gz|br)$")
list(SORT files)
set(listing "")
set(entries "")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} sum)
  string(APPEND listing "${sum}  ${f}\n")
  string(APPEND entries "  ['${f}', '${sum}'],\n")
endforeach()
if(NOT files MATCHES "(^|;)index\\.html(;|$)")
  message(FATAL_ERROR "web_offline.cmake: no index.html in ${SITE}")
endif()
string(SHA256 digest "${listing}")
string(SUBSTRING ${digest} 0 12 digest)
string(REGEX REPLACE ",\n$" "" entries "${entries}")

set(ZV_RELEASE "zorvantis-${VERSION}-${digest}")
set(ZV_FILES "${entries}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
list(LENGTH files count)
message(STATUS "sw.js: cache ${ZV_RELEASE} keeps ${count} files")
