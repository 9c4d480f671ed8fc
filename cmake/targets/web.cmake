# The browser: Emscripten against SDL2 and companions built for WebAssembly from the same Debian
# sources (scripts/cross-libs.sh web); the bundled face; a folder of static files and a zip;
# tested in headless Chromium.

macro(volukira_target_libraries)
  # Linked by their files (a library's -l name would make emcc fetch its own build of it, which
  # is not to be had here).
  if(NOT VOLUKIRA_CROSS_PREFIX)
    message(FATAL_ERROR "VOLUKIRA_CROSS_PREFIX names the libraries built by scripts/cross-libs.sh web")
  endif()
  target_include_directories(volukira_sdl2 INTERFACE ${VOLUKIRA_CROSS_PREFIX}/include/SDL2)
  foreach(library SDL2_ttf SDL2_mixer SDL2_image freetype SDL2)
    target_link_libraries(volukira_sdl2 INTERFACE ${VOLUKIRA_CROSS_PREFIX}/lib/lib${library}.a)
  endforeach()
  target_include_directories(volukira_libjpeg INTERFACE ${VOLUKIRA_CROSS_PREFIX}/include)
  target_link_libraries(volukira_libjpeg INTERFACE ${VOLUKIRA_CROSS_PREFIX}/lib/libjpeg.a)
endmacro()

# Files written the POSIX way, in the browser's file system, with the page's own saved_file.cpp.
# The catalogues go with the program (its zip, the page's files), not installed on their own.
set(VOLUKIRA_INSTALL_CATALOGUES OFF)

set(VOLUKIRA_OS_POSIX_FILES ON)
macro(volukira_target_os library)
endmacro()

macro(volukira_target_sdl library)
endmacro()

macro(volukira_target_program)
  add_subdirectory(cmake/web)   # volukira.js and .wasm, the packed files, the page, the zip
  if(BUILD_TESTING)
    enable_testing()
    add_subdirectory(tests/web)   # in headless Chromium
  endif()
  if(VOLUKIRA_BENCHMARKS)
    add_subdirectory(bench/web)   # the yardstick of make bench-web: a minimal SDL program's page
  endif()
endmacro()
