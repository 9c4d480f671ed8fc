# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers (the -posix flavour, whose
# std::thread and std::mutex work).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake -DVOLUKIRA_CROSS_PREFIX=DIR ...
# DIR is the folder scripts/cross-libs.sh windows prints, holding SDL2 and its companions built for
# Windows; libraries, headers, CMake packages and pkg-config files are looked for there and in the
# MinGW sysroot only, never among the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw_triple}-windres)

# The prefix may come as a cache variable or from the environment; try_compile projects get it passed on.
if(NOT VOLUKIRA_CROSS_PREFIX AND DEFINED ENV{VOLUKIRA_CROSS_PREFIX})
  set(VOLUKIRA_CROSS_PREFIX "$ENV{VOLUKIRA_CROSS_PREFIX}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VOLUKIRA_CROSS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw_triple})
if(VOLUKIRA_CROSS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${VOLUKIRA_CROSS_PREFIX}")
  # pkg-config reads the prefix's .pc files and no others.
  set(ENV{PKG_CONFIG_LIBDIR} "${VOLUKIRA_CROSS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
