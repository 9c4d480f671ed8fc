# Windows: cross-compiled with MinGW-w64 against static SDL2 and companions built from Debian's
# source packages (scripts/cross-libs.sh, found through the toolchain's pkg-config folder); the
# bundled face; a zip and an installer; tested under Wine.

macro(volukira_target_libraries)
  pkg_check_modules(SDL2 REQUIRED sdl2 SDL2_image SDL2_mixer SDL2_ttf)
  target_include_directories(volukira_sdl2 INTERFACE ${SDL2_STATIC_INCLUDE_DIRS})
  target_compile_options(volukira_sdl2 INTERFACE ${SDL2_STATIC_CFLAGS_OTHER})
  target_link_libraries(volukira_sdl2 INTERFACE ${SDL2_STATIC_LDFLAGS})
  pkg_check_modules(JPEG REQUIRED libjpeg)
  target_include_directories(volukira_libjpeg INTERFACE ${JPEG_STATIC_INCLUDE_DIRS})
  target_link_libraries(volukira_libjpeg INTERFACE ${JPEG_STATIC_LDFLAGS})
endmacro()

# The catalogues go with the program (its zip, the page's files), not installed on their own.
set(VOLUKIRA_INSTALL_CATALOGUES OFF)

set(VOLUKIRA_OS_POSIX_FILES OFF)
macro(volukira_target_os library)
  target_link_libraries(${library} PRIVATE shell32 ole32 winhttp)
endmacro()

macro(volukira_target_sdl library)
endmacro()

macro(volukira_target_program)
  add_subdirectory(cmake/windows)   # volukira.exe: resources, one static program, the zip
  if(BUILD_TESTING)
    enable_testing()
    add_subdirectory(tests/windows)   # under Wine: the game's and the common part's tests, the program
  endif()
endmacro()
