# Run by CPack on its staging tree before it makes the .deb (CPACK_PRE_BUILD_SCRIPTS):
# Debian's place for a game's program is /usr/games, and every package carries
# its copyright and changelog in /usr/share/doc/<package>; the manual page
# goes with them. Done here rather than in the install rules so that
# `cmake --install` keeps bin/ and any build folder makes the same package.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(dir_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(NOT EXISTS "${usr}/${CPACK_VEXLAN_BINDIR}/vexlan")
  message(FATAL_ERROR "no program at ${usr}/${CPACK_VEXLAN_BINDIR}/vexlan to package")
endif()
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/${CPACK_VEXLAN_BINDIR}/vexlan" "${usr}/games/vexlan")
file(GLOB left "${usr}/${CPACK_VEXLAN_BINDIR}/*")
if(NOT left)
  file(REMOVE_RECURSE "${usr}/${CPACK_VEXLAN_BINDIR}")
endif()
file(CHMOD "${usr}/games" PERMISSIONS ${dir_mode})
# The program finds its files by a path built in relative to where it sits.
if(NOT IS_DIRECTORY "${usr}/games/${CPACK_VEXLAN_DATA_FROM_PROGRAM}/gfx")
  message(FATAL_ERROR "from /usr/games the program would not find its files at "
          "${CPACK_VEXLAN_DATA_FROM_PROGRAM}: build with the default CMAKE_INSTALL_BINDIR")
endif()

# A changelog for another version than the package's would mislead the player.
file(READ "${CPACK_VEXLAN_DEBIAN_DIR}/changelog" top LIMIT 200)
string(REGEX MATCH "^[^\n]*" top "${top}")
string(REPLACE "." "\\." version "${CPACK_PACKAGE_VERSION}")
if(NOT top MATCHES "^vexlan \\(${version}\\) ")
  message(FATAL_ERROR "dist/debian/changelog starts with \"${top}\": "
          "add an entry for ${CPACK_PACKAGE_VERSION} at its top")
endif()
# Debian wants documents compressed at the highest level, with no name or
# time stored.
function(install_gzipped source folder)
  file(MAKE_DIRECTORY "${folder}")
  get_filename_component(name "${source}" NAME)
  execute_process(COMMAND gzip -9n -c "${source}" OUTPUT_FILE "${folder}/${name}.gz"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
  file(CHMOD "${folder}/${name}.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

set(doc "${usr}/share/doc/vexlan")
install_gzipped("${CPACK_VEXLAN_DEBIAN_DIR}/changelog" "${doc}")
file(COPY "${CPACK_VEXLAN_DEBIAN_DIR}/copyright" DESTINATION "${doc}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install_gzipped("${CPACK_VEXLAN_DEBIAN_DIR}/vexlan.6" "${usr}/share/man/man6")
file(CHMOD "${usr}/share/doc" "${doc}" "${usr}/share/man" "${usr}/share/man/man6"
     PERMISSIONS ${dir_mode})
