# The two layering checks against small trees and graphs written here (WORK_DIR: a scratch
# folder): each break must fail its check with the line that names it, and a tree that keeps
# the rule must pass.
cmake_minimum_required(VERSION 3.25)
set(checks ${CMAKE_CURRENT_LIST_DIR})
set(failures "")

# name | file=content pairs (";"-separated, content with \n) | what the failure must say ("": it passes)
function(include_case name files expected)
  set(tree ${WORK_DIR}/includes/${name})
  file(REMOVE_RECURSE ${tree})
  foreach(entry ${files})
    string(FIND "${entry}" "=" at)
    string(SUBSTRING "${entry}" 0 ${at} path)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${entry}" ${at} -1 content)
    file(WRITE ${tree}/${path} "${content}\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${checks}/check_layering.cmake
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  check_outcome("includes.${name}" "${status}" "${out}" "${expected}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

function(link_case name graph expected)
  set(file ${WORK_DIR}/graphs/${name}.cmake)
  file(WRITE ${file} "${graph}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DGRAPH=${file} -P ${checks}/check_link_graph.cmake
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  check_outcome("links.${name}" "${status}" "${out}" "${expected}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

function(check_outcome name status out expected)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      list(APPEND failures "${name}: should pass, failed with:\n${out}")
    endif()
  elseif(status EQUAL 0)
    list(APPEND failures "${name}: should fail with '${expected}', passed")
  else()
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failures "${name}: should say '${expected}', said:\n${out}")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

include_case(rule_kept
  "unlock/slots.cpp=#include \"core/component.h\"\n#include \"./slots.h\";ads/admanager.cpp=#include \"unlock/slots.h\";script/a.cpp=#include <vector>\n#include \"input/keys.h\""
  "")
include_case(system_folder_against_its_direction
  "unlock/slots.cpp=#include \"ads/admanager.h\"\nvoid f() { Admanager::showbanner(); }"
  "unlock/slots.cpp: ads/admanager.h (unlock/ may use: core)")
include_case(system_folder_against_its_direction_in_angle_brackets
  "unlock/slots.cpp=#include <ads/admanager.h>"
  "unlock/slots.cpp: ads/admanager.h (unlock/ may use: core)")
include_case(system_folder_against_its_direction_by_a_relative_path
  "unlock/slots.cpp=#include \"../ads/admanager.h\""
  "unlock/slots.cpp: ads/admanager.h (unlock/ may use: core)")
include_case(system_folder_sees_the_image_library
  "ads/admanager.cpp=#include \"image/png_encoder.h\""
  "ads/admanager.cpp: image/png_encoder.h")
include_case(system_folder_sees_the_engine
  "share/sharing.cpp=#include \"engine/runtime.h\""
  "share/sharing.cpp: engine/runtime.h")
include_case(script_includes_sdl "script/script_command.h=#include <SDL_keycode.h>"
  "script/script_command.h: <SDL_keycode.h>: script/ uses none of the window's libraries")
include_case(input_includes_sdl "input/gesture_router.h=#include <SDL.h>"
  "input/gesture_router.h: <SDL.h>: input/ uses none of the window's libraries")
include_case(system_folder_includes_a_library "music/a.cpp=#include <nlohmann/json.hpp>"
  "music/a.cpp: <nlohmann/json.hpp>: music/ uses no third-party library")
include_case(script_sees_a_host "script/a.cpp=#include \"hosts/app_session.h\""
  "script/a.cpp: hosts/app_session.h")
include_case(unknown_folder "gadgets/a.cpp=int x = 0;"
  "gadgets/: a folder the layering table does not know")

set(base "set(folder_of_beatvolt_options \"\")\nset(links_of_beatvolt_options \"\")\n")
link_case(graph_kept
  "set(libraries \"beatvolt_options;core;unlock;ads;script\")\n${base}set(folder_of_core core)\nset(links_of_core beatvolt_options)\nset(folder_of_unlock unlock)\nset(links_of_unlock core)\nset(folder_of_ads ads)\nset(links_of_ads \"core;unlock\")\nset(folder_of_script script)\nset(links_of_script core)\n"
  "")
link_case(system_folder_against_its_direction
  "set(libraries \"core;unlock;ads\")\nset(folder_of_core core)\nset(folder_of_unlock unlock)\nset(links_of_unlock \"core;ads\")\nset(folder_of_ads ads)\nset(links_of_ads \"core;unlock\")\n"
  "unlock (unlock/) links ads (ads/)")
link_case(a_cycle
  "set(libraries \"core;unlock;ads\")\nset(folder_of_core core)\nset(folder_of_unlock unlock)\nset(links_of_unlock \"core;ads\")\nset(folder_of_ads ads)\nset(links_of_ads \"core;unlock\")\n"
  "a cycle: ")
link_case(system_folder_links_a_library
  "set(libraries \"core;share\")\nset(folder_of_core core)\nset(folder_of_share share)\nset(links_of_share \"core;PkgConfig::PNG\")\n"
  "share (share/) links PkgConfig::PNG: share/ uses no third-party library")
link_case(script_links_sdl
  "set(libraries \"core;script\")\nset(folder_of_core core)\nset(folder_of_script script)\nset(links_of_script \"core;PkgConfig::SDL2\")\n"
  "script (script/) links PkgConfig::SDL2: script/ uses none of the window's libraries")
link_case(unknown_folder
  "set(libraries \"core;gadget\")\nset(folder_of_core core)\nset(folder_of_gadget gadgets)\nset(links_of_gadget core)\n"
  "gadget (gadgets/): a folder the layering table does not know")

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "layering: every break of the rule fails its check")
