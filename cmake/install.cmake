# Installing the game: the program, its pictures, a launcher that runs it in the player's
# own directory, the desktop entry, the icons, the AppStream metadata and the manual pages;
# and tarvel2-headless, which verifies replays.
include(GNUInstallDirs)

# The game's own directory of pictures goes under TARVEL_INSTALL_GAMEDATADIR/tarvel2. The Debian
# package sets it to share/games, with CMAKE_INSTALL_BINDIR=games and CMAKE_INSTALL_LIBEXECDIR=
# lib/games, as the games policy wants; the desktop entry and the rest stay in the data directory.
set(TARVEL_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATADIR} CACHE STRING "Directory under the prefix for tarvel2/data")
set(TARVEL_PICTURES_DIR ${TARVEL_INSTALL_GAMEDATADIR}/tarvel2/data)

# The launcher finds the installation from its own place, so the prefix can move. It names
# the pictures' place after the data directory, which is the game's own here.
file(RELATIVE_PATH TARVEL_BIN_TO_PREFIX "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix")
block()
  set(CMAKE_INSTALL_DATADIR ${TARVEL_INSTALL_GAMEDATADIR})
  configure_file(dist/tarvel2-launcher.in ${CMAKE_BINARY_DIR}/tarvel2-launcher @ONLY)
endblock()

# The manual page names the places of this installation.
set(TARVEL_MAN_PICTURES ${CMAKE_INSTALL_PREFIX}/${TARVEL_PICTURES_DIR})
set(TARVEL_MAN_LAUNCHER ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tarvel2)
configure_file(docs/tarvel2.6.in ${CMAKE_BINARY_DIR}/tarvel2.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tarvel2.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(TARGET tarvel2)
  install(TARGETS tarvel2 RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tarvel2)
endif()
# tarvel2-headless verifies the players' replays; without pictures in the current directory,
# it takes the installation's, which it finds from its own place.
file(RELATIVE_PATH TARVEL_BIN_TO_GAME_DIR "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${TARVEL_INSTALL_GAMEDATADIR}/tarvel2")
target_compile_definitions(tarvel2-headless PRIVATE TARVEL_GAME_DIR_FROM_PROGRAM="${TARVEL_BIN_TO_GAME_DIR}")
install(TARGETS tarvel2-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(docs/tarvel2-headless.6.in ${CMAKE_BINARY_DIR}/tarvel2-headless.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tarvel2-headless.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(PROGRAMS ${CMAKE_BINARY_DIR}/tarvel2-launcher DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tarvel2)
# The pictures, and the English ones in their en/.
install(DIRECTORY data/ DESTINATION ${TARVEL_PICTURES_DIR} FILES_MATCHING PATTERN "*.pcx")
install(FILES dist/tarvel2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(dist/tarvel2.metainfo.xml.in ${CMAKE_BINARY_DIR}/tarvel2.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tarvel2.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME example.tarvel2.Tarvel2.metainfo.xml)

# The icons are drawn by the artwork generator at build time.
if(TARGET tarvel2-artwork)
  set(TARVEL_ICON_SIZES 16 32 48 64 128)
  set(TARVEL_ICONS)
  foreach(size ${TARVEL_ICON_SIZES})
    list(APPEND TARVEL_ICONS ${CMAKE_BINARY_DIR}/icons/tarvel2-${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${TARVEL_ICONS}
    COMMAND tarvel2-artwork ${CMAKE_BINARY_DIR}/icons/pictures --icons ${CMAKE_BINARY_DIR}/icons
    DEPENDS tarvel2-artwork
    COMMENT "Drawing the icons")
  add_custom_target(tarvel2-icons ALL DEPENDS ${TARVEL_ICONS})
  foreach(size ${TARVEL_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/tarvel2-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tarvel2.png)
  endforeach()
endif()

if(TARVEL_TESTS AND TARGET tarvel2 AND TARGET tarvel2-icons)
  add_test(NAME InstallAndLaunch COMMAND ${TARVEL_ROOT}/tests/install/install_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(InstallAndLaunch PROPERTIES TIMEOUT 120 SKIP_REGULAR_EXPRESSION "^SKIP:")
endif()

# The Debian package, built from these sources, installed into a scratch root and played.
if(TARVEL_TESTS)
  add_test(NAME InstallDebPackage COMMAND bash ${TARVEL_ROOT}/tests/deb/deb_test.sh ${TARVEL_ROOT})
  set_tests_properties(InstallDebPackage PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
