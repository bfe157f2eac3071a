# The layering rule on what the build links (GRAPH: the file tests/write_link_graph.cmake wrote).
# Fails when the graph of our libraries has a cycle, or a folder links what it may not:
#   core/              nothing of ours
#   image/             core
#   engine/            core
#   sim/               core, image; no SDL
#   render/            core, engine, image
#   input/             core, engine; no SDL
#   script/            core, engine, input, image; no SDL, no ImGui
#   testing/           core, engine, input, script, sim, image, unlock, ads; no SDL
#   hosts/             core, engine, input, script, sim, image, render, the system folders
#   hosts/window/      hosts/ and what it may link, SDL and ImGui
#   unlock/ ads/ music/ screens/ share/   core and each other, one way; nothing else
#   app/, tests/, bench/, tools/         anything
cmake_minimum_required(VERSION 3.25)
include(${GRAPH})

set(system_folders unlock ads music screens share)
set(may_link_core "")
set(may_link_image core)
set(may_link_engine core)
set(may_link_sim core image)
set(may_link_render core engine image)
set(may_link_input core engine)
set(may_link_script core engine input image)
set(may_link_testing core engine input script sim image unlock ads)
set(may_link_hosts core engine input script sim image render heap_counting unlock ads music screens share)
set(may_link_hosts/window core engine input script sim image render hosts heap_counting
    imgui_sdl_renderer)
foreach(folder ${system_folders})
  set(may_link_${folder} core ${system_folders})
endforeach()

set(problems "")
foreach(library ${libraries})
  set(folder "${folder_of_${library}}")
  if(folder STREQUAL "" OR folder MATCHES "^(app|tests|bench|tools)(/|$)")
    continue()
  endif()
  if(NOT DEFINED may_link_${folder})
    list(APPEND problems "${library} (${folder}/): a folder the layering rule does not know")
    continue()
  endif()
  foreach(link ${links_of_${library}})
    if(link IN_LIST libraries)
      # beatvolt_options is the shared compiler flags, not code.
      if(link STREQUAL "beatvolt_options" OR link IN_LIST may_link_${folder})
        continue()
      endif()
      list(APPEND problems "${library} (${folder}/) links ${link} (${folder_of_${link}}/)")
    elseif(folder IN_LIST system_folders)
      list(APPEND problems "${library} (${folder}/) links ${link}: system code links core only")
    elseif(folder MATCHES "^(sim|input|script|testing)$" AND link MATCHES "SDL|IMGUI")
      list(APPEND problems "${library} (${folder}/) links ${link}")
    endif()
  endforeach()
endforeach()

# Cycles: strip libraries that link none of the remaining ones until nothing changes; what is
# left lies on or leads into a cycle, and walking from it finds one.
set(remaining ${libraries})
set(changed TRUE)
while(changed)
  set(changed FALSE)
  foreach(library ${remaining})
    set(blocked FALSE)
    foreach(link ${links_of_${library}})
      if(link IN_LIST remaining AND NOT link STREQUAL library)
        set(blocked TRUE)
        break()
      endif()
    endforeach()
    if(NOT blocked)
      list(REMOVE_ITEM remaining ${library})
      set(changed TRUE)
    endif()
  endforeach()
endwhile()
if(remaining)
  list(GET remaining 0 at)
  set(path ${at})
  while(TRUE)
    foreach(link ${links_of_${at}})
      if(link IN_LIST remaining)
        set(at ${link})
        break()
      endif()
    endforeach()
    if(at IN_LIST path)
      list(APPEND path ${at})
      break()
    endif()
    list(APPEND path ${at})
  endwhile()
  list(FIND path ${at} first)
  list(SUBLIST path ${first} -1 cycle)
  list(JOIN cycle " -> " cycle_text)
  list(APPEND problems "a cycle: ${cycle_text}")
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "the library graph breaks the layering rule:\n  ${text}")
endif()
list(LENGTH libraries count)
message(STATUS "layering: ${count} libraries, no cycle, every folder links what it may")
