# The one list of the sources, named file by file, for every build that takes the game in:
# the native programs and tests, the fuzzers, the browser build and the benchmarks.
# TARVEL_ROOT is the repository's top directory.

# The game itself, shared by every program: its folders, bottom first (cmake/rooms.cmake). A
# folder's sources include only the game's interface (src/platform/platform.h and the key
# names), their own folder's headers and those of the folders before it; the build holds them
# to it.
set(TARVEL_GAME_FOLDERS texts input display scores game shell)

# The game's words: the English texts' table and the credits.
set(TARVEL_GAME_texts
  ${TARVEL_ROOT}/src/texts/english_texts.cpp)
# The keyboard, the mouse, the waits and chance, as the game reads them.
set(TARVEL_GAME_input
  ${TARVEL_ROOT}/src/input/keyboard.cpp
  ${TARVEL_ROOT}/src/input/mouse.cpp
  ${TARVEL_ROOT}/src/input/waits.cpp
  ${TARVEL_ROOT}/src/input/chance.cpp)
# The surface, the pictures, the textures and the font.
set(TARVEL_GAME_display
  ${TARVEL_ROOT}/src/display/video.cpp
  ${TARVEL_ROOT}/src/display/pcx.cpp
  ${TARVEL_ROOT}/src/display/image.cpp
  ${TARVEL_ROOT}/src/display/textures.cpp
  ${TARVEL_ROOT}/src/display/font.cpp)
# The high-score table and its file.
set(TARVEL_GAME_scores
  ${TARVEL_ROOT}/src/scores/high_score_file.cpp)
# A game: its record, its loop, the matches, the well drawn, its end, the table's screen and
# name entry, the menu's picture it leaves the screen on.
set(TARVEL_GAME_game
  ${TARVEL_ROOT}/src/game/game_state.cpp
  ${TARVEL_ROOT}/src/game/play_loop.cpp
  ${TARVEL_ROOT}/src/game/match_resolution.cpp
  ${TARVEL_ROOT}/src/game/board_render.cpp
  ${TARVEL_ROOT}/src/game/game_over.cpp
  ${TARVEL_ROOT}/src/game/high_score_screen.cpp
  ${TARVEL_ROOT}/src/game/menu_picture.cpp)
# The program around the games: the start-up, the credits, the intro and the menu.
set(TARVEL_GAME_shell
  ${TARVEL_ROOT}/src/shell/program.cpp
  ${TARVEL_ROOT}/src/shell/startup_report.cpp
  ${TARVEL_ROOT}/src/shell/hardware.cpp
  ${TARVEL_ROOT}/src/shell/credits_screen.cpp
  ${TARVEL_ROOT}/src/shell/intro.cpp
  ${TARVEL_ROOT}/src/shell/menu.cpp)

set(TARVEL_GAME_SOURCES)
foreach(folder ${TARVEL_GAME_FOLDERS})
  list(APPEND TARVEL_GAME_SOURCES ${TARVEL_GAME_${folder}})
endforeach()

# The PCX writer: the game only reads pictures; the artwork generator, the tests, the fuzzers'
# seeds and the benchmarks write them.
set(TARVEL_PCX_WRITER_SOURCES
  ${TARVEL_ROOT}/src/display/pcx_writer.cpp)

# The platform in rooms, bottom first (cmake/rooms.cmake). A room's sources include only the
# game's interface at the top of src/platform, their own room's headers and those of the rooms
# before it in this list; the build holds them to it. Each room lists its sources for every
# program, then, as TARVEL_ROOM_<room>_ON_HOST, those on the host's own files, which the
# browser's program has not.
set(TARVEL_PLATFORM_ROOMS pc files settings sessions loop drive)

# The game's interface to the PC: platform.h and the key names.
set(TARVEL_INTERFACE_SOURCES
  ${TARVEL_ROOT}/src/platform/pc_keys.cpp)

# The PC the game runs on: its surface, palette, keyboard buffer, mouse and clock; the text
# console with its font and code page; the text screen drawn as pixels.
set(TARVEL_ROOM_pc
  ${TARVEL_ROOT}/src/platform/pc/cp437.cpp
  ${TARVEL_ROOT}/src/platform/pc/pc.cpp
  ${TARVEL_ROOT}/src/platform/pc/pc_font.cpp
  ${TARVEL_ROOT}/src/platform/pc/text_console.cpp
  ${TARVEL_ROOT}/src/platform/pc/text_screen.cpp
  ${TARVEL_ROOT}/src/platform/pc/vga_palette.cpp)
set(TARVEL_ROOM_pc_ON_HOST
  ${TARVEL_ROOT}/src/platform/pc/png_file.cpp)

# The files the game opens: the memory's files, the language's pictures, the host's files
# and what every writer of them shares; outside text made fit for a message.
set(TARVEL_ROOM_files
  ${TARVEL_ROOT}/src/platform/files/printable.cpp
  ${TARVEL_ROOT}/src/platform/files/file_writing.cpp
  ${TARVEL_ROOT}/src/platform/files/language_files.cpp
  ${TARVEL_ROOT}/src/platform/files/memory_files.cpp)
set(TARVEL_ROOM_files_ON_HOST
  ${TARVEL_ROOT}/src/platform/files/host_files.cpp)

# The port's settings, their file and the setup screen.
set(TARVEL_ROOM_settings
  ${TARVEL_ROOT}/src/platform/settings/settings.cpp
  ${TARVEL_ROOT}/src/platform/settings/setup_screen.cpp)
set(TARVEL_ROOM_settings_ON_HOST
  ${TARVEL_ROOT}/src/platform/settings/settings_file.cpp)

# Sessions on paper: the script's format, the recorder, the replay file and the shelf of
# kept replays.
set(TARVEL_ROOM_sessions
  ${TARVEL_ROOT}/src/platform/sessions/session_script.cpp
  ${TARVEL_ROOT}/src/platform/sessions/session_recorder.cpp
  ${TARVEL_ROOT}/src/platform/sessions/replay_file.cpp
  ${TARVEL_ROOT}/src/platform/sessions/replay_shelf.cpp)

# The one loop: the pace, the frames shown, the arrivals, and the header a host implements.
set(TARVEL_ROOM_loop
  ${TARVEL_ROOT}/src/platform/loop/host_loop.cpp
  ${TARVEL_ROOT}/src/platform/loop/pace.cpp
  ${TARVEL_ROOT}/src/platform/loop/shown_frame.cpp)

# What drives the loop: the host's keys, pads and pointer, the script player, the replay
# being watched.
set(TARVEL_ROOM_drive
  ${TARVEL_ROOT}/src/platform/drive/host_keys.cpp
  ${TARVEL_ROOT}/src/platform/drive/pad_keys.cpp
  ${TARVEL_ROOT}/src/platform/drive/pointer_position.cpp
  ${TARVEL_ROOT}/src/platform/drive/script_player.cpp
  ${TARVEL_ROOT}/src/platform/drive/replay_watch.cpp)

# The PC under the game, the session written down and its replays kept, the same for every
# host; and those on the host's own files, for the hosts that run on one.
set(TARVEL_PC_SOURCES ${TARVEL_INTERFACE_SOURCES})
set(TARVEL_HOST_SOURCES)
foreach(room ${TARVEL_PLATFORM_ROOMS})
  list(APPEND TARVEL_PC_SOURCES ${TARVEL_ROOM_${room}})
  list(APPEND TARVEL_HOST_SOURCES ${TARVEL_ROOM_${room}_ON_HOST})
endforeach()

# The headless machine: scripted input, a virtual clock, screens dumped to files.
set(TARVEL_HEADLESS_SOURCES
  ${TARVEL_ROOT}/src/platform/headless/host.cpp)

# The window's parts that need no window or terminal, which the tests also take in.
set(TARVEL_WINDOW_PARTS
  ${TARVEL_ROOT}/src/platform/window/key_translation.cpp
  ${TARVEL_ROOT}/src/platform/window/gamepad.cpp
  ${TARVEL_ROOT}/src/platform/window/layout.cpp
  ${TARVEL_ROOT}/src/platform/window/picture.cpp
  ${TARVEL_ROOT}/src/platform/window/options.cpp
  ${TARVEL_ROOT}/src/platform/window/stats.cpp)

# The rest of the SDL2 window's host.
set(TARVEL_WINDOW_SOURCES
  ${TARVEL_ROOT}/src/platform/window/main.cpp
  ${TARVEL_ROOT}/src/platform/window/run.cpp
  ${TARVEL_ROOT}/src/platform/window/host.cpp
  ${TARVEL_ROOT}/src/platform/window/events.cpp
  ${TARVEL_ROOT}/src/platform/window/view.cpp
  ${TARVEL_ROOT}/src/platform/window/window_settings.cpp
  ${TARVEL_ROOT}/src/platform/window/screenshot.cpp
  ${TARVEL_ROOT}/src/platform/window/signals.cpp
  ${TARVEL_ROOT}/src/platform/window/host_clock.cpp
  ${TARVEL_ROOT}/src/platform/window/terminal_mirror.cpp
  ${TARVEL_ROOT}/src/platform/window/host_equipment.cpp)

# The window tests' pad, built into tarvel2 only with the tests.
set(TARVEL_WINDOW_TEST_SOURCES
  ${TARVEL_ROOT}/src/platform/window/virtual_pad.cpp)

# The page's host (Emscripten).
set(TARVEL_WEB_SOURCES
  ${TARVEL_ROOT}/src/platform/web/main.cpp
  ${TARVEL_ROOT}/src/platform/web/host.cpp
  ${TARVEL_ROOT}/src/platform/web/exports.cpp
  ${TARVEL_ROOT}/src/platform/web/keys.cpp
  ${TARVEL_ROOT}/src/platform/web/files.cpp
  ${TARVEL_ROOT}/src/platform/web/kept_settings.cpp
  ${TARVEL_ROOT}/src/platform/web/replays.cpp)
