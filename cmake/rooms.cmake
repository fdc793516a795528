# The rooms as libraries, each compiled against a view of its own: a directory of links to the
# headers it may include, the same paths as under src/ ("platform/pc/pc.h"), and nothing else.
# An include of a room above is not in the view, so it fails to compile.
#
#   the game's interface   platform/platform.h, platform/pc_keys.h
#   the game's folders     texts/ input/ display/ scores/ game/ shell/, each over the
#                          interface and the folders before it (TARVEL_GAME_FOLDERS)
#   the platform's rooms   platform/<room>/, each over the interface and the rooms before it
#                          (TARVEL_PLATFORM_ROOMS, sources.cmake)
#   a host                 platform/<host>/, over the game and every room
#
# The views are made as the build is configured, under the build's rooms/ directory.

set(TARVEL_INTERFACE_HEADERS platform/platform.h platform/pc_keys.h)

# The view called name, made anew: links to the paths under src/ given.
function(tarvel_view name)
  set(view ${CMAKE_BINARY_DIR}/rooms/${name})
  file(REMOVE_RECURSE ${view})
  foreach(path ${ARGN})
    get_filename_component(parent ${view}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${TARVEL_ROOT}/src/${path} ${view}/${path} SYMBOLIC)
  endforeach()
endfunction()

# An object library of sources seeing only its view; below: the room libraries it stands on.
function(tarvel_room target view_paths sources below)
  tarvel_view(${target} ${view_paths})
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/rooms/${target})
  if(below)
    target_link_libraries(${target} PRIVATE ${below})
  endif()
endfunction()

# The interface, the game's folders and the platform's rooms as prefix_interface,
# prefix_game_<folder> and prefix_<room>; with_host_files takes in the sources on the host's
# own files. Sets prefix_ROOM_TARGETS (all of them, bottom first) and prefix_HOST_VIEW (the
# paths a host sees besides its own folder) in the caller.
function(tarvel_rooms prefix with_host_files)
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/rooms)  # no view left from another cut of the rooms
  set(view ${TARVEL_INTERFACE_HEADERS})
  tarvel_room(${prefix}_interface "${view}" "${TARVEL_INTERFACE_SOURCES}" "")
  set(targets ${prefix}_interface)
  set(game_view ${view})
  set(below ${prefix}_interface)
  foreach(folder ${TARVEL_GAME_FOLDERS})
    list(APPEND game_view ${folder})
    tarvel_room(${prefix}_game_${folder} "${game_view}" "${TARVEL_GAME_${folder}}" ${below})
    list(APPEND targets ${prefix}_game_${folder})
    set(below ${prefix}_game_${folder})
  endforeach()
  set(below ${prefix}_interface)
  foreach(room ${TARVEL_PLATFORM_ROOMS})
    list(APPEND view platform/${room})
    set(sources ${TARVEL_ROOM_${room}})
    if(with_host_files)
      list(APPEND sources ${TARVEL_ROOM_${room}_ON_HOST})
    endif()
    tarvel_room(${prefix}_${room} "${view}" "${sources}" ${below})
    list(APPEND targets ${prefix}_${room})
    if(with_host_files AND room STREQUAL "pc")
      target_link_libraries(${prefix}_pc PRIVATE PNG::PNG)  # the PC's screens written as PNG
    endif()
    set(below ${prefix}_${room})
  endforeach()
  set(${prefix}_ROOM_TARGETS ${targets} PARENT_SCOPE)
  set(${prefix}_HOST_VIEW ${view} ${TARVEL_GAME_FOLDERS} PARENT_SCOPE)
endfunction()

# The objects of all the rooms, for a program's or a library's sources.
function(tarvel_room_objects out prefix)
  set(objects)
  foreach(target ${${prefix}_ROOM_TARGETS})
    list(APPEND objects $<TARGET_OBJECTS:${target}>)
  endforeach()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()
