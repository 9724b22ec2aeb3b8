# toolchain-mingw64.cmake -- cross build for 64-bit Windows with Debian's MinGW-w64.
#
# The -posix compilers carry winpthreads, which C++ threads (and raylib's audio
# thread) need; the -win32 ones do not. Libraries and packages are looked up
# only under the MinGW root and the Windows raylib folder, never the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZV_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZV_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZV_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZV_MINGW}-windres)

# raylib for Windows is installed beside the desktop one (scripts/build_windows.sh).
get_filename_component(ZV_RAYLIB_WIN64 "${CMAKE_CURRENT_LIST_DIR}/../.deps/raylib-win64-install" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/${ZV_MINGW} ${ZV_RAYLIB_WIN64})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
