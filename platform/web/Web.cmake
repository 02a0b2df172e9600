# The browser build: WebAssembly + WebGL2 through emscripten, configured with
#   emcmake cmake -S . -B build/web -DMR_PLATFORM=web -DMR_WEB_DEPS=<prefix> -DMR_TEXT_SHAPER=harfbuzz
#         -DMR_FONT_SOURCE=bundled -DCMAKE_BUILD_TYPE=Release
# (scripts/web does all of it). <prefix> is what scripts/web-deps printed: static wasm builds of the
# libraries the desktop takes from Debian's packages.
#
# The rest of CMakeLists.txt stays the desktop's: every package it asks for is answered here with a
# target of the same name made from the prefix, libraries linked by their path. A library asked for
# by name (-lSDL2, -sUSE_SDL=2) would turn on one of emscripten's "ports", which download.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "MR_PLATFORM=web is configured through emscripten: emcmake cmake ... (or scripts/web)")
endif()
set(MR_WEB_DEPS "" CACHE PATH "The dependency prefix scripts/web-deps printed")
if(NOT IS_DIRECTORY "${MR_WEB_DEPS}/lib" OR NOT EXISTS "${MR_WEB_DEPS}/include/SDL2/SDL.h")
  message(FATAL_ERROR "MR_WEB_DEPS='${MR_WEB_DEPS}' is no dependency prefix (lib/ and include/SDL2/): "
                      "give the folder scripts/web-deps prints")
endif()

# No tests or benchmarks in a browser: they run on the desktop build.
set(MR_BUILD_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(MR_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
# The page's file system holds content/data at /content/data (--preload-file below).
set(MR_CONTENT_PATH /content)

set(_mr_inc ${MR_WEB_DEPS}/include)
function(mr_web_library target file)
  if(NOT EXISTS ${MR_WEB_DEPS}/lib/${file})
    message(FATAL_ERROR "the dependency prefix ${MR_WEB_DEPS} has no lib/${file}")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${MR_WEB_DEPS}/lib/${file}
                        INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
function(mr_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
  endif()
endfunction()

mr_web_library(SQLite::SQLite3 libsqlite3.a ${_mr_inc})
mr_web_library(fmt::fmt libfmt.a ${_mr_inc})
mr_web_headers(nlohmann_json::nlohmann_json ${_mr_inc})
mr_web_headers(glm::glm ${_mr_inc})
mr_web_library(SDL2::SDL2 libSDL2.a ${_mr_inc} ${_mr_inc}/SDL2)
mr_web_library(mr_web_ogg libogg.a ${_mr_inc})
mr_web_library(mr_web_vorbis libvorbis.a ${_mr_inc})
mr_web_library(mr_web_vorbisfile libvorbisfile.a ${_mr_inc})
set_target_properties(mr_web_vorbisfile PROPERTIES INTERFACE_LINK_LIBRARIES "mr_web_vorbis;mr_web_ogg")
set_target_properties(mr_web_vorbis PROPERTIES INTERFACE_LINK_LIBRARIES mr_web_ogg)
mr_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a ${_mr_inc} ${_mr_inc}/SDL2)
set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES INTERFACE_LINK_LIBRARIES "mr_web_vorbisfile;SDL2::SDL2")
mr_web_library(mr_web_z libz.a ${_mr_inc})
mr_web_library(Freetype::Freetype libfreetype.a ${_mr_inc}/freetype2)
set_target_properties(Freetype::Freetype PROPERTIES INTERFACE_LINK_LIBRARIES mr_web_z)
mr_web_library(PkgConfig::HARFBUZZ libharfbuzz.a ${_mr_inc}/harfbuzz)
set_target_properties(PkgConfig::HARFBUZZ PROPERTIES INTERFACE_LINK_LIBRARIES Freetype::Freetype)
mr_web_library(PkgConfig::FRIBIDI libfribidi.a ${_mr_inc}/fribidi)
# Debian's stb is headers here; platform/web/StbImplementation.cpp compiles what the desktop's
# libstb holds.
mr_web_headers(PkgConfig::STB ${_mr_inc}/stb)
# What a browser gives: GL is WebGL2, downloads are the page's fetch.
mr_web_headers(PkgConfig::EPOXY)
mr_web_headers(CURL::libcurl)

set(MR_WEB_PROVIDED SQLite3 fmt nlohmann_json glm CURL SDL2 SDL2_mixer Freetype PkgConfig)
macro(find_package name)
  if(NOT "${name}" IN_LIST MR_WEB_PROVIDED)
    _find_package(${ARGV})
  endif()
endmacro()
function(pkg_check_modules prefix)
  if(NOT TARGET PkgConfig::${prefix})
    message(FATAL_ERROR "the browser build has no ${prefix}: make it a target in platform/web/Web.cmake")
  endif()
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
endfunction()

# Every object file: exceptions (a missing reference throws and the engine catches it at the
# callback), and no threads (pthreads would need cross-origin isolation headers on every host).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The browser's pieces of the platform layer, added to its libraries once CMakeLists.txt made them.
function(mr_web_platform)
  target_sources(meadow_sdl PRIVATE ${CMAKE_SOURCE_DIR}/platform/web/WebGlSurface.cpp
                                    ${CMAKE_SOURCE_DIR}/platform/web/StbImplementation.cpp)
endfunction()

# The page: meadowrun.html (index.html in the site), .js, .wasm and .data with the fonts and data.
function(mr_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/platform/web)
  if(DEFINED MR_WEB_FONT_FILES)
    set(fonts ${MR_WEB_FONT_FILES})
  else()
    set(fonts ${CMAKE_BINARY_DIR}/fonts)
  endif()
  # scripts/web-fonts writes the subset fonts and fonts.json the bundled font source reads.
  file(GLOB font_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/data/*.json ${CMAKE_SOURCE_DIR}/content/scenes/*.cpp
       ${CMAKE_SOURCE_DIR}/game/ui/Languages.h) # the languages' own names
  add_custom_command(OUTPUT ${fonts}/fonts.json
                     COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-fonts ${fonts}
                     DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-fonts ${font_inputs}
                     COMMENT "Subsetting the page's fonts into ${fonts}" VERBATIM)
  add_custom_target(meadow_web_fonts DEPENDS ${fonts}/fonts.json)
  add_dependencies(${target} meadow_web_fonts)
  file(GLOB data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/data/*)
  set_target_properties(${target} PROPERTIES SUFFIX ".html"
                        LINK_DEPENDS "${web}/shell.html;${web}/page.js;${fonts}/fonts.json;${data_files}")
  set(exported _main _malloc _free)
  list(JOIN exported "," exported)
  # SDL's audio needs these two of emscripten's library functions, the page's fetch the third; a
  # file holds the list because "$" means something to both Ninja and the shell.
  set(funcs ${CMAKE_BINARY_DIR}/library-functions.json)
  file(WRITE ${funcs} "[\"$autoResumeAudioContext\", \"$dynCall\", \"$stringToNewUTF8\"]\n")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}
    "-sEXPORTED_FUNCTIONS=${exported}"
    "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS"
    -lidbfs.js
    -sENVIRONMENT=web
    -sMINIFY_HTML=0 # the shell is small, and its minifier is no Debian package
    --shell-file ${web}/shell.html
    --pre-js ${web}/page.js
    "SHELL:--preload-file ${fonts}@/fonts"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/data@/content/data")
endfunction()
