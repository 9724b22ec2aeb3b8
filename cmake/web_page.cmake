# web_page.cmake -- writes the site's index.html (web/index.html) with what the page must know
# before it fetches anything: the bytes of the code and data it fetches before the title, so
# its progress bar has its whole length from the start, and the files it fetches after the
# title, in the order tools/web_late_files.txt gives, each with its size.
# Usage: cmake -DSITE=<site dir> -DTEMPLATE=<web/index.html> -DLATE=<web_late_files.txt> -P web_page.cmake
foreach(var SITE TEMPLATE LATE)
  if(NOT ${var})
    message(FATAL_ERROR "web_page.cmake: ${var} not set")
  endif()
endforeach()

set(before 0)
foreach(f zorvantis.wasm zorvantis.data)
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "web_page.cmake: no ${f} in ${SITE}")
  endif()
  file(SIZE ${SITE}/${f} bytes)
  math(EXPR before "${before} + ${bytes}")
endforeach()

file(STRINGS ${LATE} lines)
set(late "")
foreach(line ${lines})
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" file)
  if(file STREQUAL "")
    continue()
  endif()
  if(NOT EXISTS ${SITE}/late/${file})
    message(FATAL_ERROR "web_page.cmake: no late/${file} in ${SITE} (scripts/build_web.sh puts it there)")
  endif()
  file(SIZE ${SITE}/late/${file} bytes)
  string(APPEND late "[\"${file}\",${bytes}],")
endforeach()
string(REGEX REPLACE ",$" "" late "${late}")

set(ZV_BUILD "{\"beforeTitle\":${before},\"late\":[${late}]}")
configure_file(${TEMPLATE} ${SITE}/index.html @ONLY)
