# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the files `make install` would install, staged for the
# Debian package, before it is built: it makes the changes Debian asks of a game's package.
#   bin/volukira                      -> games/volukira (Debian installs games into /usr/games),
#                                        stripped as Debian strips programs (dh_strip): no symbols,
#                                        no .comment or .note section
#   share/man/*/*                     -> gzip -9n (manual pages are installed compressed)
#   share/doc/volukira/changelog      -> changelog.gz, gzip -9n
# gzip -9n stores neither a name nor a time, so the same files always make the same package.
# The program still finds its data in ../share/volukira beside its own folder, from games/ as from bin/.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/bin")
  message(FATAL_ERROR "debian-layout: nothing staged in ${usr}/bin")
endif()

file(GLOB programs LIST_DIRECTORIES false "${usr}/bin/*")
file(MAKE_DIRECTORY "${usr}/games")
foreach(program IN LISTS programs)
  get_filename_component(name "${program}" NAME)
  file(RENAME "${program}" "${usr}/games/${name}")
  execute_process(COMMAND "${CPACK_VOLUKIRA_STRIP}" --remove-section=.comment --remove-section=.note
    "${usr}/games/${name}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB left "${usr}/bin/*")
if(left)
  message(FATAL_ERROR "debian-layout: could not move ${left} to games/")
endif()
file(REMOVE_RECURSE "${usr}/bin")

find_program(gzip gzip REQUIRED)
file(GLOB_RECURSE pages LIST_DIRECTORIES false "${usr}/share/man/*")
list(FILTER pages EXCLUDE REGEX "\\.gz$")
foreach(file IN LISTS pages ITEMS "${usr}/share/doc/volukira/changelog")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "debian-layout: ${file} is not staged")
  endif()
  execute_process(COMMAND "${gzip}" -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
