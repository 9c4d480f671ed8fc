# What `make install` puts where (under CMAKE_INSTALL_PREFIX, DESTDIR honoured), how `make
# uninstall` takes it away again, and the Debian package of the same files (`make package`).
set(VOLUKIRA_APP_ID io.github.volukira.Volukira)
# Every rule below falls into this one component. The package is made of it, and a test installs
# it into a temporary prefix with `--component volukira`: both then write install_manifest_volukira.txt,
# never the install_manifest.txt of a real `make install` that `make uninstall` reads.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME volukira)
# Installing (and packaging) copies what was built, it does not build everything first: make install
# and make package build the game and the board (src/board/, which installs itself beside the game)
# alone.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# bin/, which is on the PATH for every prefix, ~/.local too; the Debian package moves it to games/.
install(TARGETS volukira RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game's files; the data folder the program looks in last is this one, compiled in.
install(DIRECTORY file DESTINATION ${CMAKE_INSTALL_DATADIR}/volukira)
install(FILES data/${VOLUKIRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${VOLUKIRA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES data/icons/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${VOLUKIRA_APP_ID}.png)
endforeach()
install(FILES data/volukira.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES data/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})

# make uninstall: removes what the manifest of the last install lists, then the folders that are
# the game's own (share/volukira, share/doc/volukira) once nothing is left in them.
set(VOLUKIRA_OWN_FOLDERS "${CMAKE_INSTALL_DATADIR}/volukira;${CMAKE_INSTALL_DOCDIR}")
configure_file(cmake/uninstall.cmake.in cmake/uninstall.cmake @ONLY)
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/cmake/uninstall.cmake)

# make package: a .deb of these files, for a build configured with the prefix /usr, laid out as
# Debian asks by cmake/debian-layout.cmake: the program in games/, the manual page and the changelog
# compressed.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME volukira)
# The project, not a person: the same name and address as the changelog's and the metainfo's.
set(CPACK_PACKAGE_VENDOR "The VOLUKIRA! developers")
set(CPACK_PACKAGE_CONTACT "The VOLUKIRA! developers <volukira@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "guide an angel up through the sky, saving the souls that drift by")
# Each line under 80 characters, with the space the control file puts before it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "An angel climbs through a scrolling sky for a run of about two minutes."
  "Clouds sink down the field: land on them, jump from them and glide between"
  "them. Souls drift in from both sides; touch one to lead it to heaven. Imps,"
  "demons, a spring creature and a reaper stand in the way."
  "."
  "Played with the keyboard or with gamepads: Left and Right (the d-pad or the"
  "left stick) move, Space (A) jumps and glides while held, Return (A or Start)"
  "goes on from the screens, P (Start) pauses. A pad with a motor rumbles when"
  "an enemy strikes the angel and when it falls."
  "."
  "volukira-board, a board of best runs, comes with it: a run counts there only"
  "once the board has played its replay again with the game's own code.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};volukira;/")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian-layout.cmake)
set(CPACK_VOLUKIRA_STRIP "${CMAKE_STRIP}")   # the program is stripped by debian-layout.cmake
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from what the program links (dpkg-shlibdeps); the font is looked up at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
include(CPack)
