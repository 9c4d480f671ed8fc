# Linux: the system's SDL2 and companions (Debian's packages), libjpeg, fontconfig for the face,
# ALSA quietened; installed by make install, packaged as a .deb.

# Before the libraries: SDL2 and its companions, libjpeg.
macro(volukira_target_libraries)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer SDL2_ttf)
  target_link_libraries(volukira_sdl2 INTERFACE PkgConfig::SDL2)
  pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
  target_link_libraries(volukira_libjpeg INTERFACE PkgConfig::JPEG)
endmacro()

# The system's part: files written the POSIX way, with Linux's own saved_file.cpp.
# The catalogues are installed under the prefix's locale folder.
set(VOLUKIRA_INSTALL_CATALOGUES ON)

set(VOLUKIRA_OS_POSIX_FILES ON)
macro(volukira_target_os library)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
  pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)   # a run sent to a board
  target_compile_definitions(${library} PRIVATE
    VOLUKIRA_INSTALL_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/volukira"
    VOLUKIRA_INSTALL_LOCALE_DIR="${CMAKE_INSTALL_FULL_LOCALEDIR}"
  )
  target_link_libraries(${library} PRIVATE PkgConfig::FONTCONFIG PkgConfig::ALSA PkgConfig::CURL)
endmacro()

macro(volukira_target_sdl library)
endmacro()

# After the program: make install, make package, and the tests and benchmarks of this machine.
option(VOLUKIRA_BOARD "Build volukira-board, the best-runs board server" ON)
macro(volukira_target_program)
  include(cmake/install.cmake)   # make install · make uninstall · make package (Linux)
  if(VOLUKIRA_BOARD)
    add_subdirectory(src/board)   # volukira-board (make board, make run-board)
  endif()
  if(BUILD_TESTING)
    find_package(GTest REQUIRED)
    enable_testing()
    include(GoogleTest)
    include(cmake/testing.cmake)
    add_subdirectory(tests)
    add_subdirectory(tests/common)
    add_subdirectory(tests/os)
    add_subdirectory(tests/sdl)
    add_subdirectory(tests/assets)
    add_subdirectory(tests/e2e)
    add_subdirectory(tests/translations)
    add_subdirectory(tests/install)
    add_subdirectory(tests/pictures)   # the pixels of the JPEG pictures, compared by the other targets
    if(VOLUKIRA_BOARD)
      add_subdirectory(tests/board)   # volukira-board against SQLite and PostgreSQL, bad input, SIGKILL
    endif()
  endif()
  if(VOLUKIRA_BENCHMARKS)
    find_package(benchmark REQUIRED)
    add_subdirectory(bench)
  endif()
endmacro()
