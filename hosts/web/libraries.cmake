# The web build's third-party libraries, under the names the desktop's find_package and
# pkg-config calls give them, so every folder's CMakeLists links the same targets.
# SDL2, SDL2_ttf (FreeType), SDL2_mixer, libpng (zlib) and libdeflate are built from Debian's
# source packages by tools/web/third_party.sh into the build tree, once; the header-only
# libraries are the system's own headers, seen through a folder that holds nothing else (the
# rest of /usr/include is the desktop's C library, never the web's).
set(BEATVOLT_WEB_LIBRARIES "${CMAKE_BINARY_DIR}/third_party" CACHE PATH
    "where the web's third-party libraries are built")
set(web_prefix "${BEATVOLT_WEB_LIBRARIES}/prefix")
# As many jobs as the cores this process may use (nproc follows taskset), at most 3.
execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT cores MATCHES "^[0-9]+$" OR cores GREATER 3)
  set(cores 3)
endif()
execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/tools/web/third_party.sh
                        ${BEATVOLT_WEB_LIBRARIES} ${cores}
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the web's libraries did not build (see above)")
endif()

set(web_headers "${BEATVOLT_WEB_LIBRARIES}/headers")
foreach(folder nlohmann toml++)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run tools/install-deps.sh")
  endif()
  file(MAKE_DIRECTORY ${web_headers})
  file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
endforeach()

function(beatvolt_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS;INCLUDES;DEFINES")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(lib ${arg_LIBS})
    list(APPEND files ${web_prefix}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
                                           INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

beatvolt_web_library(PkgConfig::SDL2
  LIBS libSDL2_mixer.a libSDL2_ttf.a libfreetype.a libSDL2.a libz.a
  INCLUDES ${web_prefix}/include/SDL2 ${web_prefix}/include)
beatvolt_web_library(PkgConfig::PNG LIBS libpng16.a libz.a INCLUDES ${web_prefix}/include)
beatvolt_web_library(PkgConfig::DEFLATE LIBS libdeflate.a INCLUDES ${web_prefix}/include)
beatvolt_web_library(PkgConfig::TOMLPP INCLUDES ${web_headers})
beatvolt_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The engine's guard catches a scene's mistakes as exceptions: the web build keeps them.
target_compile_options(beatvolt_options INTERFACE -fexceptions)
target_link_options(beatvolt_options INTERFACE -fexceptions)

# What Debian's emscripten C++ library lacks of C++20 (hosts/web/compat: <coroutine> and the
# floating-point <charconv>), found before the library's own headers.
target_compile_options(beatvolt_options INTERFACE
                       "SHELL:-isystem ${PROJECT_SOURCE_DIR}/hosts/web/compat")
# The site is an optimised build, where each ThreadCheck member compiles to nothing (as in any
# release build); clang then calls the member unused.
target_compile_options(beatvolt_options INTERFACE -Wno-unused-private-field)
