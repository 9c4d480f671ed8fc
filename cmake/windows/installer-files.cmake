# Writes the installer's two lists from the staged folder the zip is packed from, so that the
# installer puts exactly the zip's files on the disk and its uninstaller takes exactly those away:
#   INSTALL_LIST    SetOutPath and File for every folder and file of the stage
#   UNINSTALL_LIST  Delete for every file, then RMDir (never /r) for every folder, deepest first,
#                   so a folder the player has put something of their own in stays with it
# Usage: cmake -DSTAGE=dir -DINSTALL_LIST=file -DUNINSTALL_LIST=file -P installer-files.cmake
foreach(var STAGE INSTALL_LIST UNINSTALL_LIST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "installer-files.cmake needs -D${var}=…")
  endif()
endforeach()

# A path relative to the stage as the installed one under $INSTDIR, with Windows' separator; a $ of
# the name is written $$ in it (File's source, read when the installer is made, is taken as it is).
function(installed_path out relative)
  if(relative STREQUAL "")
    set(path "$INSTDIR")
  else()
    string(REPLACE "/" "\\" relative "${relative}")
    string(REPLACE "$" "$$" relative "${relative}")
    set(path "$INSTDIR\\${relative}")
  endif()
  set(${out} "\"${path}\"" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT entries)
set(folders "")
set(files "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${STAGE}/${entry}")
    list(APPEND folders "${entry}")
  else()
    list(APPEND files "${entry}")
  endif()
endforeach()
if(NOT files)
  message(FATAL_ERROR "installer-files.cmake: nothing staged in ${STAGE}")
endif()

set(install "; Written by installer-files.cmake from ${STAGE}: do not edit.\n")
set(uninstall "${install}")
# The top folder, then every folder: made even when empty, and filled with its own files.
foreach(folder IN ITEMS "" ${folders})
  installed_path(target "${folder}")
  string(APPEND install "SetOutPath ${target}\n")
  foreach(entry IN LISTS files)
    get_filename_component(parent "${entry}" DIRECTORY)
    if(parent STREQUAL folder)
      string(APPEND install "File \"${STAGE}/${entry}\"\n")
    endif()
  endforeach()
endforeach()

foreach(entry IN LISTS files)
  installed_path(target "${entry}")
  string(APPEND uninstall "Delete ${target}\n")
endforeach()
# Deepest first: a folder's own folders are gone before it is taken away.
list(REVERSE folders)
foreach(folder IN LISTS folders)
  installed_path(target "${folder}")
  string(APPEND uninstall "RMDir ${target}\n")
endforeach()

file(WRITE "${INSTALL_LIST}" "${install}")
file(WRITE "${UNINSTALL_LIST}" "${uninstall}")
