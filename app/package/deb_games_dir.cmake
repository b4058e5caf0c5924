# cpack, after staging the package's files: Debian keeps the binaries of
# games in /usr/games (policy 11.11), so the .deb has the binary there.
file(GLOB_RECURSE staged_binaries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/tinytown"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/tinytown")
if(NOT staged_binaries)
  message(FATAL_ERROR "deb_games_dir: no usr/bin/tinytown under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(binary IN LISTS staged_binaries)
  get_filename_component(bin_dir "${binary}" DIRECTORY)
  get_filename_component(usr_dir "${bin_dir}" DIRECTORY)
  file(MAKE_DIRECTORY "${usr_dir}/games")
  file(RENAME "${binary}" "${usr_dir}/games/tinytown")
  file(GLOB left "${bin_dir}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${bin_dir}")
  endif()
endforeach()
