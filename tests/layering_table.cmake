# The layering table: every folder of ours with the folders its code may include and link. The
# include check (tests/check_layering.cmake) and the link check (tests/check_link_graph.cmake)
# both read it; docs/architecture.md shows it. A folder may always use itself.
#   beatvolt_layer(FOLDER [USES folder...] [WINDOW_FREE] [NO_THIRD_PARTY])
#   WINDOW_FREE     includes and links none of the window's libraries (SDL, SDL_ttf, SDL_mixer,
#                   FreeType, ImGui), so the headless build (BEATVOLT_WINDOW=OFF) has it
#   NO_THIRD_PARTY  includes and links no third-party library at all
# Folders whose code may use anything of ours: tests/, bench/, tools/.
set(layering_folders "")
set(layering_free_folders tests bench tools)
macro(beatvolt_layer folder)
  cmake_parse_arguments(layer "WINDOW_FREE;NO_THIRD_PARTY" "" "USES" ${ARGN})
  list(APPEND layering_folders ${folder})
  set(layering_uses_${folder} ${layer_USES})
  set(layering_window_free_${folder} ${layer_WINDOW_FREE})
  set(layering_no_third_party_${folder} ${layer_NO_THIRD_PARTY})
endmacro()

beatvolt_layer(core NO_THIRD_PARTY)
beatvolt_layer(image USES core WINDOW_FREE)
beatvolt_layer(engine USES core WINDOW_FREE)
beatvolt_layer(input USES core engine NO_THIRD_PARTY)
beatvolt_layer(sim USES core image WINDOW_FREE)
beatvolt_layer(render USES core engine image)
# The system: each folder sees core/ and the system folders below it, one way.
beatvolt_layer(unlock USES core NO_THIRD_PARTY)
beatvolt_layer(ads USES core unlock NO_THIRD_PARTY)
beatvolt_layer(music USES core ads unlock NO_THIRD_PARTY)
beatvolt_layer(screens USES core NO_THIRD_PARTY)
beatvolt_layer(share USES core NO_THIRD_PARTY)
beatvolt_layer(script USES core engine input image WINDOW_FREE)
beatvolt_layer(testing USES core engine input script sim image unlock ads WINDOW_FREE)
# hosts/ uses render/ only for the offscreen screenshots, which the headless build leaves out.
beatvolt_layer(hosts USES core engine input script sim image render unlock ads music screens share)
beatvolt_layer(hosts/window USES core engine input script sim image render hosts)
beatvolt_layer(hosts/web USES core engine input script sim image render hosts hosts/window)
beatvolt_layer(app USES core engine input script sim image render unlock ads music screens share
                        testing hosts hosts/window hosts/web)

# What a third-party include or library is called (checked against WINDOW_FREE and
# NO_THIRD_PARTY): the window's libraries, then every other one.
set(layering_window_headers "^(SDL|imgui|ft2build|freetype)")
set(layering_window_libraries "SDL|IMGUI|imgui|FREETYPE|freetype")
set(layering_other_headers "^(png\\.h|pngconf|libdeflate|nlohmann/|toml\\+\\+/|unicode/|CLI/|gtest/|gmock/|benchmark/|emscripten)")

# The folder of ours a path (relative to the source tree) lies in: the longest folder of the
# table it starts with; "" when none.
function(beatvolt_layer_of path out)
  set(found "")
  foreach(folder ${layering_folders} ${layering_free_folders})
    string(LENGTH "${folder}" length)
    string(LENGTH "${found}" found_length)
    if((path STREQUAL folder OR path MATCHES "^${folder}/") AND length GREATER found_length)
      set(found ${folder})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
