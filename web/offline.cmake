# What lets a phone add the site to its home screen and start it offline: the manifest, the icons
# (from the desktop icon), the service worker's registration and the worker itself, written after
# every build with the list and a version of the site's files as built.
#   beatvolt_web_offline(SITE <folder> AFTER <targets that write into it>...)
function(beatvolt_web_offline)
  cmake_parse_arguments(W "" "SITE" "AFTER" ${ARGN})
  find_program(BEATVOLT_RSVG_CONVERT rsvg-convert REQUIRED)
  set(here ${PROJECT_SOURCE_DIR}/web)
  set(svg ${PROJECT_SOURCE_DIR}/packaging/beatvolt.svg)
  set(outputs)
  foreach(size 192 512)
    add_custom_command(OUTPUT ${W_SITE}/icon-${size}.png
                       COMMAND ${BEATVOLT_RSVG_CONVERT} -w ${size} -h ${size} -o ${W_SITE}/icon-${size}.png ${svg}
                       DEPENDS ${svg} VERBATIM)
    list(APPEND outputs ${W_SITE}/icon-${size}.png)
  endforeach()
  foreach(pair "${svg}|icon.svg" "${here}/manifest.webmanifest|manifest.webmanifest"
               "${here}/offline.js|offline.js")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    add_custom_command(OUTPUT ${W_SITE}/${to} COMMAND ${CMAKE_COMMAND} -E copy ${from} ${W_SITE}/${to}
                       DEPENDS ${from} VERBATIM)
    list(APPEND outputs ${W_SITE}/${to})
  endforeach()
  # No output of its own: it runs after every build, and rewrites the worker only when a file of
  # the site changed.
  add_custom_target(beatvolt_web_offline ALL
                    COMMAND ${CMAKE_COMMAND} -DSITE=${W_SITE} -DTEMPLATE=${here}/service-worker.js
                            -P ${here}/write_service_worker.cmake
                    DEPENDS ${outputs} ${here}/service-worker.js ${here}/write_service_worker.cmake
                    VERBATIM)
  if(W_AFTER)
    add_dependencies(beatvolt_web_offline ${W_AFTER})
  endif()
endfunction()
