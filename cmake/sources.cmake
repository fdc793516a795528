# The one list of the sources, named file by file, for every build that takes the game in:
# the native programs and tests, the fuzzers, the browser build and the benchmarks.
# TARVEL_ROOT is the repository's top directory.

# The game itself, shared by every program.
set(TARVEL_GAME_SOURCES
  ${TARVEL_ROOT}/src/shell/program.cpp
  ${TARVEL_ROOT}/src/shell/startup_report.cpp
  ${TARVEL_ROOT}/src/shell/hardware.cpp
  ${TARVEL_ROOT}/src/shell/credits_screen.cpp
  ${TARVEL_ROOT}/src/shell/english_texts.cpp
  ${TARVEL_ROOT}/src/shell/intro.cpp
  ${TARVEL_ROOT}/src/shell/menu.cpp
  ${TARVEL_ROOT}/src/display/video.cpp
  ${TARVEL_ROOT}/src/display/pcx.cpp
  ${TARVEL_ROOT}/src/display/image.cpp
  ${TARVEL_ROOT}/src/display/textures.cpp
  ${TARVEL_ROOT}/src/display/font.cpp
  ${TARVEL_ROOT}/src/input/keyboard.cpp
  ${TARVEL_ROOT}/src/input/mouse.cpp
  ${TARVEL_ROOT}/src/input/waits.cpp
  ${TARVEL_ROOT}/src/input/chance.cpp
  ${TARVEL_ROOT}/src/game/game_state.cpp
  ${TARVEL_ROOT}/src/game/play_loop.cpp
  ${TARVEL_ROOT}/src/game/match_resolution.cpp
  ${TARVEL_ROOT}/src/game/board_render.cpp
  ${TARVEL_ROOT}/src/game/game_over.cpp
  ${TARVEL_ROOT}/src/scores/high_score_file.cpp
  ${TARVEL_ROOT}/src/scores/high_score_screen.cpp)

# The PCX writer: the game only reads pictures; the artwork generator, the tests, the fuzzers'
# seeds and the benchmarks write them.
set(TARVEL_PCX_WRITER_SOURCES
  ${TARVEL_ROOT}/src/display/pcx_writer.cpp)

# The PC under the game, the session written down and its replays kept, the same for every backend.
set(TARVEL_PC_SOURCES
  ${TARVEL_ROOT}/src/platform/pc.cpp
  ${TARVEL_ROOT}/src/platform/pc_keys.cpp
  ${TARVEL_ROOT}/src/platform/host_keys.cpp
  ${TARVEL_ROOT}/src/platform/pad_keys.cpp
  ${TARVEL_ROOT}/src/platform/pointer_position.cpp
  ${TARVEL_ROOT}/src/platform/pace.cpp
  ${TARVEL_ROOT}/src/platform/settings.cpp
  ${TARVEL_ROOT}/src/platform/language_files.cpp
  ${TARVEL_ROOT}/src/platform/setup_screen.cpp
  ${TARVEL_ROOT}/src/platform/memory_files.cpp
  ${TARVEL_ROOT}/src/platform/host_loop.cpp
  ${TARVEL_ROOT}/src/platform/printable.cpp
  ${TARVEL_ROOT}/src/platform/session_script.cpp
  ${TARVEL_ROOT}/src/platform/session_recorder.cpp
  ${TARVEL_ROOT}/src/platform/file_writing.cpp
  ${TARVEL_ROOT}/src/platform/replay_shelf.cpp
  ${TARVEL_ROOT}/src/platform/replay_file.cpp
  ${TARVEL_ROOT}/src/platform/script_player.cpp
  ${TARVEL_ROOT}/src/platform/replay_watch.cpp
  ${TARVEL_ROOT}/src/platform/text_console.cpp
  ${TARVEL_ROOT}/src/platform/text_screen.cpp
  ${TARVEL_ROOT}/src/platform/shown_frame.cpp
  ${TARVEL_ROOT}/src/platform/pc_font.cpp
  ${TARVEL_ROOT}/src/platform/cp437.cpp
  ${TARVEL_ROOT}/src/platform/vga_palette.cpp)

# The host's files, the settings file and PNG pictures, for the backends that run on the host.
set(TARVEL_HOST_SOURCES
  ${TARVEL_ROOT}/src/platform/host_files.cpp
  ${TARVEL_ROOT}/src/platform/settings_file.cpp
  ${TARVEL_ROOT}/src/platform/png_file.cpp)

# The headless machine: scripted input, a virtual clock, screens dumped to files.
set(TARVEL_HEADLESS_SOURCES
  ${TARVEL_ROOT}/src/platform/headless/machine.cpp)

# The window's parts that need no window or terminal, which the tests also take in.
set(TARVEL_WINDOW_PARTS
  ${TARVEL_ROOT}/src/platform/window/key_translation.cpp
  ${TARVEL_ROOT}/src/platform/window/gamepad.cpp
  ${TARVEL_ROOT}/src/platform/window/layout.cpp
  ${TARVEL_ROOT}/src/platform/window/picture.cpp
  ${TARVEL_ROOT}/src/platform/window/options.cpp
  ${TARVEL_ROOT}/src/platform/window/stats.cpp)

# The rest of the SDL2 window backend.
set(TARVEL_WINDOW_SOURCES
  ${TARVEL_ROOT}/src/platform/window/main.cpp
  ${TARVEL_ROOT}/src/platform/window/run.cpp
  ${TARVEL_ROOT}/src/platform/window/machine.cpp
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

# The browser backend (Emscripten).
set(TARVEL_WEB_SOURCES
  ${TARVEL_ROOT}/src/platform/web/backend.cpp
  ${TARVEL_ROOT}/src/platform/web/keys.cpp
  ${TARVEL_ROOT}/src/platform/web/files.cpp
  ${TARVEL_ROOT}/src/platform/web/kept_settings.cpp
  ${TARVEL_ROOT}/src/platform/web/replays.cpp)
