# tarvel2, the program players run: the game in an SDL window, the text screens in the terminal.
find_package(SDL2 REQUIRED)
# On X the program sleeps on the server's connection (libX11 comes with SDL2's headers).
find_package(X11 REQUIRED)

add_executable(tarvel2 ${TARVEL_WINDOW_SOURCES} ${TARVEL_WINDOW_PARTS} ${TARVEL_ROOM_OBJECTS})
tarvel_view(tarvel2 ${tarvel_HOST_VIEW} platform/window)
target_include_directories(tarvel2 PRIVATE ${CMAKE_BINARY_DIR}/rooms/tarvel2)
target_link_libraries(tarvel2 PRIVATE SDL2::SDL2 X11::X11 PNG::PNG)
# The window tests work a virtual pad; the program a player gets has none.
if(TARVEL_TESTS)
  target_sources(tarvel2 PRIVATE ${TARVEL_WINDOW_TEST_SOURCES})
  target_compile_definitions(tarvel2 PRIVATE TARVEL_VIRTUAL_PAD)
endif()

# The window's icon is the application icon, drawn by the artwork generator as the program is built.
set(TARVEL_WINDOW_ICON ${CMAKE_BINARY_DIR}/window_icon/window_icon.inc)
add_custom_command(OUTPUT ${TARVEL_WINDOW_ICON}
  COMMAND tarvel2-artwork ${CMAKE_BINARY_DIR}/window_icon/pictures --window-icon ${TARVEL_WINDOW_ICON}
  DEPENDS tarvel2-artwork
  COMMENT "Drawing the window's icon")
target_sources(tarvel2 PRIVATE ${TARVEL_WINDOW_ICON})
target_include_directories(tarvel2 PRIVATE ${CMAKE_BINARY_DIR}/window_icon)

if(TARGET tarvel_tests)
  # The window's parts that need no window: key translation, layout, scaling, options, replays.
  target_sources(tarvel_tests PRIVATE ${TARVEL_WINDOW_PARTS})
  target_link_libraries(tarvel_tests PRIVATE SDL2::SDL2)

  # The real program under a virtual X server, driven by xdotool. Without a window manager
  # a small helper asks the window to close.
  add_executable(tarvel2-close-window tests/window/close_window.cpp)
  target_link_libraries(tarvel2-close-window PRIVATE X11::X11)
  add_dependencies(tarvel_tests tarvel2-close-window)
  # Reads a capture of the text screen back into characters through the PC font.
  add_executable(tarvel2-read-text-screen tests/window/read_text_screen.cpp
    src/platform/pc/pc_font.cpp src/platform/pc/cp437.cpp)
  target_include_directories(tarvel2-read-text-screen PRIVATE src)
  add_dependencies(tarvel_tests tarvel2-read-text-screen)
  file(GLOB TARVEL_WINDOW_TESTS CONFIGURE_DEPENDS ${TARVEL_ROOT}/tests/window/*_test.sh)
  foreach(script ${TARVEL_WINDOW_TESTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME window.${name}
      COMMAND bash ${script} $<TARGET_FILE:tarvel2> $<TARGET_FILE:tarvel2-headless> ${TARVEL_ROOT}
              $<TARGET_FILE:tarvel2-close-window> "$<$<TARGET_EXISTS:tarvel2-artwork>:$<TARGET_FILE:tarvel2-artwork>>"
              $<TARGET_FILE:tarvel2-read-text-screen>)
    set_tests_properties(window.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()
  add_dependencies(tarvel_tests tarvel2)
endif()
