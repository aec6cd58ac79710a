# The browser build (emscripten): the libraries come from the prefix that
# scripts/web-deps.sh builds, under the same target names the native build
# finds on the system, so src/CMakeLists.txt links them unchanged. The
# pictures, meshes and sounds come from a native build's generators (see ./web).
# Two variants: without threads (any page) and with them (a page that is
# cross-origin isolated may share its memory with workers); index.html picks.
option(WASHDAY_WEB_THREADS "The browser build with threads (-pthread)" OFF)
if(WASHDAY_WEB_THREADS)
  set(_variant "-threads")
else()
  set(_variant "")
endif()
set(WASHDAY_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix${_variant}" CACHE PATH
  "Prefix of the libraries built for the browser (scripts/web-deps.sh [--threads])")
set(WASHDAY_WEB_PAGE_DIR "${CMAKE_BINARY_DIR}" CACHE PATH
  "Where the page's files go (the variant with threads: a folder mt/ beside index.html)")
set(WASHDAY_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/release/assets" CACHE PATH
  "The assets folder of a native build (tables, texts, generated pictures and sounds)")
set(WASHDAY_WEB_SOUNDGEN "${CMAKE_SOURCE_DIR}/build/release/tools/soundgen" CACHE FILEPATH
  "The native sound generator: it writes the page's sound effects as Ogg Vorbis")
# The asset packer needs Debian's Pillow and fontTools (install-deps.sh --web).
set(WASHDAY_WEB_PYTHON "/usr/bin/python3" CACHE FILEPATH
  "The Python that packs the page's assets (with Debian's python3-pil and fonttools)")
# Every player downloads the code, and a phone's frame spends well under a
# millisecond in it: the game's own code is compiled for size (the link's
# wasm-opt pass then optimises for size as well).
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
if(NOT EXISTS "${WASHDAY_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${WASHDAY_WEB_DEPS}: run scripts/web-deps.sh")
endif()

set(_inc "${WASHDAY_WEB_DEPS}/include")
set(_lib "${WASHDAY_WEB_DEPS}/lib")

function(washday_web_library name)
  cmake_parse_arguments(L "" "" "ARCHIVES;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_archives)
  foreach(a IN LISTS L_ARCHIVES)
    list(APPEND _archives "${_lib}/lib${a}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${_archives}"
    INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}")
endfunction()

washday_web_library(SDL2::SDL2 ARCHIVES SDL2 INCLUDES "${_inc}/SDL2")
washday_web_library(OpenSSL::Crypto ARCHIVES crypto INCLUDES "${_inc}")
washday_web_library(SQLite::SQLite3 ARCHIVES sqlite3 INCLUDES "${_inc}")
washday_web_library(Freetype::Freetype ARCHIVES freetype INCLUDES "${_inc}/freetype2")
washday_web_library(PkgConfig::BULLET ARCHIVES BulletDynamics BulletCollision LinearMath
  INCLUDES "${_inc}/bullet")
washday_web_library(PkgConfig::UTF8PROC ARCHIVES utf8proc INCLUDES "${_inc}" DEFINES UTF8PROC_STATIC)
washday_web_library(PkgConfig::UNIBREAK ARCHIVES unibreak INCLUDES "${_inc}")
washday_web_library(PkgConfig::STB ARCHIVES stb INCLUDES "${_inc}/stb")
washday_web_library(PkgConfig::VORBISFILE ARCHIVES vorbisfile vorbis ogg INCLUDES "${_inc}")
# Header-only.
washday_web_library(nlohmann_json::nlohmann_json INCLUDES "${_inc}")
washday_web_library(Boost::headers INCLUDES "${_inc}")
washday_web_library(glm::glm INCLUDES "${_inc}")
washday_web_library(fmt::fmt INCLUDES "${_inc}" DEFINES FMT_HEADER_ONLY)
# WebGL 2 comes with the compiler's GLES 3 headers (engine/render/gl_api.h).
washday_web_library(PkgConfig::EPOXY)
# Threads, where the page allows them, are a build variant (WASHDAY_WEB_THREADS):
# every object of that variant is compiled for shared memory.
washday_web_library(Threads::Threads)
if(WASHDAY_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()

# C++ exceptions are part of the store's and the records' error handling; the
# sequences' coroutines hand over with tail calls (browsers since 2023-24).
# Only those hand-overs (musttail) are tail calls: this compiler's ordinary
# sibling calls free the caller's stack frame while the callee still reads an
# argument copied there (a by-value vec3 read back as the callee's own locals),
# which bent every hanger throw the wrong way.
add_compile_options(-fwasm-exceptions -mtail-call -fno-optimize-sibling-calls)
add_link_options(-fwasm-exceptions -mtail-call)

# The game as a web page: washday.js, washday.wasm and washday.data (the assets
# packed for the page's file system) beside index.html.
function(washday_web_page target)
  set(_page "${CMAKE_SOURCE_DIR}/src/engine/platform/web")
  file(GLOB_RECURSE _asset_files CONFIGURE_DEPENDS "${WASHDAY_WEB_ASSETS}/*")
  if(NOT _asset_files)
    message(FATAL_ERROR "No assets in ${WASHDAY_WEB_ASSETS}: build the native game_assets first (./web does)")
  endif()
  file(WRITE "${CMAKE_BINARY_DIR}/web_runtime_helpers.json" [=[["$autoResumeAudioContext", "$dynCall"]]=])
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${WASHDAY_WEB_PAGE_DIR}")
  if(WASHDAY_WEB_THREADS)
    # Workers for the picture decoders, started with the page. The game starts
    # without waiting for them to load (each loads the game's code again):
    # a thread made before its worker is ready starts once it is.
    target_link_options(${target} PRIVATE -sPTHREAD_POOL_SIZE=4 -sPTHREAD_POOL_DELAY_LOAD=1
      -sENVIRONMENT=web,worker)
  endif()
  if(NOT WASHDAY_WEB_THREADS)
    target_link_options(${target} PRIVATE -sENVIRONMENT=web)
  endif()
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=[ccall]
    # SDL's audio and its callbacks call these runtime helpers (a file: the
    # names start with '$', which the shell would take).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_runtime_helpers.json"
    "SHELL:--pre-js ${_page}/pre.js"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/packed-assets@/assets")
  # The package's copy of the assets, pictures and font made cheaper to ship
  # (scripts/web-pack-assets.py).
  set(_packed "${CMAKE_BINARY_DIR}/packed-assets")
  set(_sounds)
  if(EXISTS "${WASHDAY_WEB_SOUNDGEN}")
    set(_sounds --soundgen "${WASHDAY_WEB_SOUNDGEN}")
    list(APPEND _asset_files "${WASHDAY_WEB_SOUNDGEN}")
  else()
    message(WARNING "No ${WASHDAY_WEB_SOUNDGEN}: the page's sound effects stay WAV")
  endif()
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/packed-assets.stamp"
    COMMAND "${WASHDAY_WEB_PYTHON}" "${CMAKE_SOURCE_DIR}/scripts/web-pack-assets.py" "${WASHDAY_WEB_ASSETS}" "${_packed}" ${_sounds}
    COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/packed-assets.stamp"
    DEPENDS ${_asset_files} "${CMAKE_SOURCE_DIR}/scripts/web-pack-assets.py"
    COMMENT "Packing the assets for the page")
  add_custom_target(${target}_assets DEPENDS "${CMAKE_BINARY_DIR}/packed-assets.stamp")
  add_dependencies(${target} ${target}_assets)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${_page}/pre.js"
    "${CMAKE_BINARY_DIR}/packed-assets.stamp")
  if(NOT WASHDAY_WEB_THREADS)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy "${_page}/index.html" "$<TARGET_FILE_DIR:${target}>/index.html"
      COMMENT "Copying the page")
  endif()
endfunction()
