# What `cmake --install` puts where, and the Debian packages CPack makes of it:
#   gravewick         the game, gravewick-sim, gravewick-save, the content, desktop
#                     entry, icons, AppStream metadata and man pages
#   gravewick-server  the service, its man page, systemd unit and example configuration
# The installed programs find their content in PREFIX/share/gravewick beside their
# PREFIX/bin, so an install tree may be moved as a whole.
include(GNUInstallDirs)

set(GW_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")
set(GW_APP_ID org.gravewick.Gravewick)
# A package installs into /usr, where the configuration belongs in /etc.
set(GW_INSTALL_CONFDIR "${CMAKE_INSTALL_FULL_SYSCONFDIR}/gravewick")
set(GW_INSTALL_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}")

# Packages build only what they ship, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(gw_game_programs gravewick-sim gravewick-save)
if(TARGET gravewick)
  list(PREPEND gw_game_programs gravewick)
endif()
install(TARGETS ${gw_game_programs} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT game)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/gravewick" COMPONENT game
        PATTERN README.md EXCLUDE PATTERN tools EXCLUDE PATTERN "*.py" EXCLUDE)
install(FILES "${GW_PACKAGING_DIR}/${GW_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications"
        COMPONENT game)
install(FILES "${GW_PACKAGING_DIR}/${GW_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
        COMPONENT game)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES "${GW_PACKAGING_DIR}/icons/${GW_APP_ID}-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME "${GW_APP_ID}.png"
          COMPONENT game)
endforeach()
install(FILES "${GW_PACKAGING_DIR}/icons/${GW_APP_ID}.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        COMPONENT game)

if(TARGET gravewick-server)
  install(TARGETS gravewick-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT server)
  configure_file("${GW_PACKAGING_DIR}/gravewick-server.service.in" "${CMAKE_BINARY_DIR}/packaging/gravewick-server.service"
                 @ONLY)
  install(FILES "${CMAKE_BINARY_DIR}/packaging/gravewick-server.service" DESTINATION "lib/systemd/system"
          COMPONENT server)
  install(FILES "${GW_PACKAGING_DIR}/gravewick-server.toml" DESTINATION "${GW_INSTALL_CONFDIR}" COMPONENT server)
endif()

# Man pages from each program's --help (help2man). Run through a wrapper so the
# page names the program, not its path in the build tree.
find_program(GW_HELP2MAN help2man)
find_program(GW_BASH bash)
if(GW_HELP2MAN AND GW_BASH)
  set(gw_pages)
  set(gw_man_gravewick 6 "the zombie-survival shooter" game)
  set(gw_man_gravewick-sim 6 "the game without a window: scripted driving, bot play, soak runs" game)
  set(gw_man_gravewick-save 1 "inspect, check, convert and create Gravewick save files" game)
  set(gw_man_gravewick-server 8 "the Gravewick web service and leaderboard page" server)
  foreach(program gravewick gravewick-sim gravewick-save gravewick-server)
    if(NOT TARGET ${program})
      continue()
    endif()
    list(GET gw_man_${program} 0 section)
    list(GET gw_man_${program} 1 summary)
    list(GET gw_man_${program} 2 component)
    set(wrapper "${CMAKE_BINARY_DIR}/man/bin/${program}")
    file(GENERATE OUTPUT "${wrapper}"
         CONTENT "#!${GW_BASH}\nexec -a ${program} \"$<TARGET_FILE:${program}>\" \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(page "${CMAKE_BINARY_DIR}/man/${program}.${section}")
    add_custom_command(
      OUTPUT "${page}.gz"
      COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy "${GW_HELP2MAN}" --no-info --no-discard-stderr
              "--section=${section}" "--name=${summary}" "--version-string=${PROJECT_VERSION}"
              "--source=Gravewick" "--output=${page}" "${wrapper}"
      COMMAND gzip -9nf "${page}"
      DEPENDS ${program}
      COMMENT "Man page of ${program}"
      VERBATIM)
    list(APPEND gw_pages "${page}.gz")
    install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}" COMPONENT ${component})
  endforeach()
  add_custom_target(gw_man_pages ALL DEPENDS ${gw_pages})
else()
  message(STATUS "help2man not found: no man pages (scripts/setup installs it)")
endif()

# Each package's copyright and changelog, where Debian looks for them.
foreach(pair "game;gravewick" "server;gravewick-server")
  list(GET pair 0 component)
  list(GET pair 1 GW_PACKAGE)
  configure_file("${GW_PACKAGING_DIR}/changelog.in" "${CMAKE_BINARY_DIR}/packaging/${GW_PACKAGE}/changelog" @ONLY)
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/packaging/${GW_PACKAGE}/changelog.gz"
    COMMAND gzip -9nkf "${CMAKE_BINARY_DIR}/packaging/${GW_PACKAGE}/changelog"
    DEPENDS "${CMAKE_BINARY_DIR}/packaging/${GW_PACKAGE}/changelog"
    VERBATIM)
  add_custom_target(gw_changelog_${component} ALL DEPENDS "${CMAKE_BINARY_DIR}/packaging/${GW_PACKAGE}/changelog.gz")
  install(FILES "${GW_PACKAGING_DIR}/copyright" "${CMAKE_BINARY_DIR}/packaging/${GW_PACKAGE}/changelog.gz"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${GW_PACKAGE}" COMPONENT ${component})
endforeach()

# Debian packages (scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gravewick)
set(CPACK_PACKAGE_VENDOR "The Gravewick developers")
set(CPACK_PACKAGE_CONTACT "The Gravewick developers <dev@gravewick.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://gravewick.example/")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME gravewick)
# Debian keeps section games for programs in /usr/games; ours live in /usr/bin.
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-nanum")
set(CPACK_COMPONENT_GAME_DESCRIPTION "3D zombie-survival shooter
A story of 25 days by day and by night, an endless infinity mode and a daily
ranking with online leaderboards. Includes gravewick-sim, the game without a
window for scripted and bot play, and gravewick-save for save files.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME gravewick-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "web service and leaderboard page for Gravewick
Takes the game's reports, registers ranking names and serves the three daily
leaderboards to the game and, as a web page and a JSON API, to browsers. Runs
on an embedded SQLite file, or as several instances sharing PostgreSQL and
Redis. Ships a sandboxed systemd unit and an example configuration.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/packaging/conffiles")
file(WRITE "${CMAKE_BINARY_DIR}/packaging/conffiles" "${GW_INSTALL_CONFDIR}/gravewick-server.toml\n")
include(CPack)
