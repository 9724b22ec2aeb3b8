# web_script.cmake -- one of the site's scripts, minified: the page's parts joined in the order
# given into page.js, or the game's loader script (zorvantis.js) as Emscripten wrote it, each
# through terser (tools/web_min, pinned by its lock file): its names shortened, its dead code
# dropped, so a first visit waits for fewer bytes.
# Usage: cmake -DOUT=<file> -DPARTS=<file;file...> -DTERSER=<terser's bin/terser> [-DTOPLEVEL=1] -P web_script.cmake
# PARTS may name OUT itself (the loader, minified in place). TOPLEVEL shortens the script's own
# top-level names too, all but Module, which the page hands the loader.
foreach(var OUT PARTS TERSER)
  if(NOT ${var})
    message(FATAL_ERROR "web_script.cmake: ${var} not set")
  endif()
endforeach()

set(joined "")
foreach(part ${PARTS})
  file(READ ${part} text)
  string(APPEND joined "${text}\n")
endforeach()
file(WRITE ${OUT}.joined "${joined}")

set(options --compress passes=2 --mangle --ecma 2017)
if(TOPLEVEL)
  set(options --compress passes=2,toplevel --mangle toplevel,reserved=[Module] --ecma 2017)
endif()
execute_process(COMMAND node ${TERSER} ${OUT}.joined ${options} --output ${OUT}.min
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "web_script.cmake: terser failed on ${OUT}: ${errors}")
endif()
file(RENAME ${OUT}.min ${OUT})
file(REMOVE ${OUT}.joined)
