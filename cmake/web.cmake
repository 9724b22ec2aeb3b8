# web.cmake -- the browser build (Emscripten, raylib for its web platform): the game
# as zorvantis.js, .wasm and .data beside our own page in site/, and the frame
# benchmark as a page of its own in bench/. scripts/build_web.sh configures it.

set(ZV_WEB_DATA "" CACHE PATH "Folder packed into the page's file system: gfx/, shaders/, sfx/")
if(NOT IS_DIRECTORY "${ZV_WEB_DATA}")
  message(FATAL_ERROR "ZV_WEB_DATA must name the staged runtime data (scripts/build_web.sh stages it)")
endif()
set(ZV_WEB_STAMP ${ZV_WEB_DATA}.stamp)   # rewritten by the staging whenever the data changed
set(ZV_TERSER ${CMAKE_SOURCE_DIR}/tools/web_min/node_modules/terser/bin/terser)   # cmake/web_script.cmake
if(NOT EXISTS ${ZV_TERSER})
  message(FATAL_ERROR "no terser in tools/web_min (scripts/build_web.sh installs it with npm ci)")
endif()

# Asyncify lets the nested modal loops hand each frame back to the browser as
# they are; its stack holds the locals of every frame of the loops it unwinds.
# Every loop reaches the frame's wait by direct calls (no function pointer is on
# the way), so the calls through pointers are left uninstrumented; what is left, the
# dozen functions from main down to frame_step that can wait (ASYNCIFY_ADVISE lists them),
# is what ASYNCIFY_ONLY would name. Built for size (-Oz): the page's first visit waits for
# the whole .wasm and .js, and the frame is bound by WebGL's fill, not by the game's code.
# Only a browser page loads them, so the loader leaves out its Node.js and shell paths.
# The memory is fixed at build time (ZV_WEB_MEMORY, enough for a whole game with every file
# fetched after the title loaded): it never grows, so no audio callback is left holding memory
# that moved. Its allocator is Emscripten's small one (emmalloc, 8 KB less code than dlmalloc): the
# game allocates at start-up and as the files after the title arrive, never in a frame's work.
set(ZV_WEB_MEMORY 64MB CACHE STRING "The browser build's memory, fixed at build time")
set(ZV_WEB_LINK
  -Oz -sENVIRONMENT=web
  -sUSE_GLFW=3 -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT -sASYNCIFY_STACK_SIZE=65536
  -sINITIAL_MEMORY=${ZV_WEB_MEMORY} -sALLOW_MEMORY_GROWTH=0 -sEXIT_RUNTIME=1 -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=FS -sTEXTDECODER=2 -sMALLOC=emmalloc
  "SHELL:--preload-file ${ZV_WEB_DATA}@/")
target_compile_options(zorvantis_core PRIVATE -Oz)
target_compile_options(zorvantis PRIVATE -Oz)

target_link_options(zorvantis PRIVATE ${ZV_WEB_LINK})
# The loader script as Emscripten wrote it keeps its long names; terser shortens them.
add_custom_command(TARGET zorvantis POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR}/site/zorvantis.js -DPARTS=${CMAKE_BINARY_DIR}/site/zorvantis.js
          -DTERSER=${ZV_TERSER} -DTOPLEVEL=1 -P ${CMAKE_SOURCE_DIR}/cmake/web_script.cmake
  VERBATIM)
set_target_properties(zorvantis PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site
  LINK_DEPENDS ${ZV_WEB_STAMP})

# Our page's style and its touch script, copied beside the game; the page's script, joined from
# its parts (web/page/, in this order) and minified; the service worker is written last, from
# the site as built (below).
file(GLOB ZV_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
list(FILTER ZV_WEB_PAGE EXCLUDE REGEX "/(sw\\.js|index\\.html|page)$")
set(ZV_WEB_PAGE_OUT)
foreach(f ${ZV_WEB_PAGE})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${f} ${CMAKE_BINARY_DIR}/site/${name}
    DEPENDS ${f} VERBATIM)
  list(APPEND ZV_WEB_PAGE_OUT ${CMAKE_BINARY_DIR}/site/${name})
endforeach()
set(ZV_PAGE_PARTS)
foreach(part bridge sound keys loading late_files offline start)
  list(APPEND ZV_PAGE_PARTS ${CMAKE_SOURCE_DIR}/web/page/${part}.js)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/page.js
  COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR}/site/page.js "-DPARTS=${ZV_PAGE_PARTS}" -DTERSER=${ZV_TERSER}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_script.cmake
  DEPENDS ${ZV_PAGE_PARTS} ${CMAKE_SOURCE_DIR}/cmake/web_script.cmake VERBATIM)
list(APPEND ZV_WEB_PAGE_OUT ${CMAKE_BINARY_DIR}/site/page.js)
# The web app's icons, drawn by the desktop build's art tool.
set(ZV_WEB_ICONS "" CACHE PATH "Folder holding the web app's icon-192.png and icon-512.png")
foreach(size 192 512)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${ZV_WEB_ICONS}/icon-${size}.png ${CMAKE_BINARY_DIR}/site/icon-${size}.png
    DEPENDS ${ZV_WEB_ICONS}/icon-${size}.png VERBATIM)
  list(APPEND ZV_WEB_PAGE_OUT ${CMAKE_BINARY_DIR}/site/icon-${size}.png)
endforeach()
add_custom_target(zorvantis_page ALL DEPENDS ${ZV_WEB_PAGE_OUT})

# The page's index.html, written once the code and data are linked: it carries their sizes
# and the list of files the page fetches after the title (cmake/web_page.cmake).
add_custom_target(zorvantis_index ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${CMAKE_BINARY_DIR}/site -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/index.html
          -DLATE=${CMAKE_SOURCE_DIR}/tools/web_late_files.txt -P ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
  VERBATIM)
add_dependencies(zorvantis_index zorvantis)

# The service worker lists every file in site/ and names its cache by the version and
# their digest, so it runs after everything that writes there: a target that adds files
# to site/ is added to its dependencies. It runs at every build (a second at most).
add_custom_target(zorvantis_offline ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${CMAKE_BINARY_DIR}/site -DVERSION=${PROJECT_VERSION}
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js -P ${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake
  VERBATIM)
add_dependencies(zorvantis_offline zorvantis zorvantis_page zorvantis_index)

include(${CMAKE_SOURCE_DIR}/cmake/web_probe.cmake)   # the browser tests' seeded page, probe-site/

# The frame benchmark (allocations: operator new only, see bench_web.cpp).
add_executable(zv_frame_bench ${CMAKE_SOURCE_DIR}/tools/frame_bench/frame_bench.cpp
  ${CMAKE_SOURCE_DIR}/tools/frame_bench/bench_web.cpp)
target_link_libraries(zv_frame_bench PRIVATE zorvantis_core)
target_compile_options(zv_frame_bench PRIVATE -Oz -Wall -Wextra -Wno-missing-field-initializers)
target_link_options(zv_frame_bench PRIVATE ${ZV_WEB_LINK})
set_target_properties(zv_frame_bench PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
  LINK_DEPENDS ${ZV_WEB_STAMP})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bench/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tools/frame_bench/bench.html ${CMAKE_BINARY_DIR}/bench/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/frame_bench/bench.html VERBATIM)
add_custom_target(zv_frame_bench_page DEPENDS ${CMAKE_BINARY_DIR}/bench/index.html)
add_dependencies(zv_frame_bench zv_frame_bench_page)
