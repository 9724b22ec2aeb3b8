# glsl_forms.cmake -- writes one effect's two GLSL forms from its single source.
#
# NOTES: the source under assets/shaders is written as GLSL 330 without its
# #version line, plus the default float precision that WebGL 1 demands. The
# desktop's form (OpenGL 3.3) takes it as it is, less that precision line; the
# browser's (GLSL 100, OpenGL ES 2 / WebGL 1) renames what GLSL 100 names
# otherwise: `in` becomes `varying`, the `out vec4` colour becomes
# gl_FragColor, texture() becomes texture2D(). Where the two must differ, the
# source says so as GLSL itself would, in an `#if __VERSION__ >= 130` /
# `#else` / `#endif` block, and each form keeps only its own half. What has no
# GLSL 100 form (textureSize(), texelFetch()) outside such a block stops the
# build here rather than in the browser.
#
# Usage: cmake -DSOURCE=assets/shaders/<name>.fs -DOUT_DIR=<run>/shaders -P glsl_forms.cmake
#        writes <name>_330.fs and <name>_100.fs into OUT_DIR.
cmake_minimum_required(VERSION 3.25)

get_filename_component(name "${SOURCE}" NAME_WE)
file(READ "${SOURCE}" text)

function(refuse why)
  message(FATAL_ERROR "${SOURCE}: ${why}")
endfunction()
if(NOT text MATCHES "^// ${name}\\.fs -- ")
  refuse("must open with `// ${name}.fs -- ` and what the effect does")
endif()
if(NOT text MATCHES "\nprecision [a-z]+ float;[^\n]*\n\n")
  refuse("needs a default float precision line followed by an empty line (WebGL 1 has none)")
endif()
if(NOT text MATCHES "\nout vec4 ([A-Za-z_][A-Za-z0-9_]*);\n\n")
  refuse("needs one `out vec4 <colour>;` line followed by an empty line")
endif()
set(colour ${CMAKE_MATCH_1})

# Each form keeps its half of every version block (a block holds no other directive).
set(block "#if __VERSION__ >= 130\n([^#]*)#else\n([^#]*)#endif\n")
string(REGEX REPLACE "${block}" "\\1" form330 "${text}")
string(REGEX REPLACE "${block}" "\\2" form100 "${text}")
foreach(form form330 form100)
  string(REGEX REPLACE "//[^\n]*" "" code "${${form}}")   # comments may name anything
  set(words "#version" "__VERSION__" "varying " "gl_FragColor" "texture2D(")
  if("${form}" STREQUAL "form100")
    list(APPEND words "textureSize(" "texelFetch(")
  endif()
  foreach(word ${words})
    string(FIND "${code}" "${word}" at)
    if(NOT at EQUAL -1)
      refuse("has `${word}` in its ${form}: write GLSL 330 without #version, and what GLSL 100 lacks in a version block")
    endif()
  endforeach()
endforeach()

# The banner's first line names the file written, the second the file to edit.
function(write_form version body)
  string(REGEX REPLACE "^// ${name}\\.fs -- ([^\n]*)\n"
         "// ${name}_${version}.fs -- \\1\n// Written by the build from assets/shaders/${name}.fs: edit that one.\n"
         body "${body}")
  file(WRITE "${OUT_DIR}/${name}_${version}.fs.new" "#version ${version}\n${body}")
  file(RENAME "${OUT_DIR}/${name}_${version}.fs.new" "${OUT_DIR}/${name}_${version}.fs")
endfunction()

string(REGEX REPLACE "\nprecision [a-z]+ float;[^\n]*\n\n" "\n" form330 "${form330}")
write_form(330 "${form330}")

string(REGEX REPLACE "\nout vec4 ${colour};\n\n" "\n" form100 "${form100}")
string(REGEX REPLACE "\nin " "\nvarying " form100 "${form100}")
string(REGEX REPLACE "([^A-Za-z0-9_])${colour}([^A-Za-z0-9_])" "\\1gl_FragColor\\2" form100 "${form100}")
string(REGEX REPLACE "([^A-Za-z0-9_])texture\\(" "\\1texture2D(" form100 "${form100}")
write_form(100 "${form100}")
