# The browser build (emcmake cmake --preset web): the libraries come from the cache that
# tools/web/deps.sh fills, under the target names the desktop build finds them by, so the
# modules list the same dependencies either way.
set(FENLOW_WEB_PREFIX "$ENV{HOME}/.cache/fenlow-web/prefix" CACHE PATH "Web dependencies (tools/web/deps.sh)")
if(NOT EXISTS "${FENLOW_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web dependencies in ${FENLOW_WEB_PREFIX}: run tools/web/deps.sh")
endif()

function(fenlow_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;DEFS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${T_LIBS}"
                                           INTERFACE_COMPILE_DEFINITIONS "${T_DEFS}")
endfunction()

set(P ${FENLOW_WEB_PREFIX})
fenlow_web_target(PkgConfig::SDL2 INCLUDES ${P}/include/SDL2 LIBS ${P}/lib/libSDL2.a)
fenlow_web_target(PkgConfig::BULLET INCLUDES ${P}/include/bullet
  LIBS "${P}/lib/libBulletDynamics.a;${P}/lib/libBulletCollision.a;${P}/lib/libLinearMath.a")
fenlow_web_target(SQLite::SQLite3 INCLUDES ${P}/include LIBS ${P}/lib/libsqlite3.a)
fenlow_web_target(spdlog::spdlog INCLUDES ${P}/include DEFS "SPDLOG_HEADER_ONLY;FMT_HEADER_ONLY")
fenlow_web_target(nlohmann_json::nlohmann_json INCLUDES ${P}/include)
fenlow_web_target(glm::glm INCLUDES ${P}/include)
fenlow_web_target(CLI11::CLI11 INCLUDES ${P}/include)
fenlow_web_target(Threads::Threads)
fenlow_web_target(OpenGL::GL)
fenlow_web_target(OpenGL::EGL)

# stb's implementations, which the desktop takes from Debian's libstb.
add_library(fenlow_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/StbImplementation.c)
target_include_directories(fenlow_stb SYSTEM PUBLIC ${P}/include/stb)

# libc++ 13 gaps (coroutines under std, floating-point charconv), ahead of the library's headers.
include_directories(BEFORE SYSTEM ${P}/include)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/compat)
# The compiler says the experimental names go away in its next version; this one is pinned.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# emscripten's default: a try block compiles, a throw aborts. Nothing on the game's paths
# throws (the libraries are called in their non-throwing forms), so no unwinding code.

# Link flags of the game's page; content goes in a preloaded package at /fenlow/content, the
# fonts where the desktop finds them. (SHELL: keeps CMake from merging the repeated options.)
set(FENLOW_WEB_LINK
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_fenlow_command,_fenlow_report
  # What SDL's audio needs from emscripten's library (a file: the names start with a dollar sign).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
  -lidbfs.js "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/fenlow/content"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")
