# The fuzz build (the "fuzz" preset): the libraries that decode the game's
# untrusted files are compiled with the build's own instrumentation, so
# libFuzzer sees the paths inside them. They take the target names the other
# builds find on the system, so src/CMakeLists.txt links them unchanged.
#   SQLite (save.db), FreeType (fonts), libunibreak (line breaks of label
#     text): scripts/fuzz-deps.sh builds them from Debian's source packages
#     into WASHDAY_FUZZ_DEPS.
#   stb (pictures): header-only, its implementation compiled here from
#     Debian's libstb-dev headers. (Ogg Vorbis: cmake/vorbis, from the root
#     CMakeLists.txt.)
set(WASHDAY_FUZZ_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix-fuzz" CACHE PATH
  "Prefix of the instrumented libraries (scripts/fuzz-deps.sh)")
if(NOT EXISTS "${WASHDAY_FUZZ_DEPS}/lib/libsqlite3.a" OR
   NOT EXISTS "${WASHDAY_FUZZ_DEPS}/lib/libfreetype.a" OR
   NOT EXISTS "${WASHDAY_FUZZ_DEPS}/lib/libunibreak.a")
  message(FATAL_ERROR "No instrumented libraries in ${WASHDAY_FUZZ_DEPS}: run scripts/fuzz-deps.sh")
endif()

add_library(SQLite::SQLite3 STATIC IMPORTED GLOBAL)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${WASHDAY_FUZZ_DEPS}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${WASHDAY_FUZZ_DEPS}/include"
  INTERFACE_LINK_LIBRARIES "Threads::Threads;${CMAKE_DL_LIBS};m")
add_library(Freetype::Freetype STATIC IMPORTED GLOBAL)
set_target_properties(Freetype::Freetype PROPERTIES
  IMPORTED_LOCATION "${WASHDAY_FUZZ_DEPS}/lib/libfreetype.a"
  INTERFACE_INCLUDE_DIRECTORIES "${WASHDAY_FUZZ_DEPS}/include/freetype2")
add_library(PkgConfig::UNIBREAK STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::UNIBREAK PROPERTIES
  IMPORTED_LOCATION "${WASHDAY_FUZZ_DEPS}/lib/libunibreak.a"
  INTERFACE_INCLUDE_DIRECTORIES "${WASHDAY_FUZZ_DEPS}/include/unibreak")

find_path(WASHDAY_STB_INCLUDE stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(washday_fuzz_stb STATIC ${CMAKE_SOURCE_DIR}/fuzz/stb/stb_image_impl.c)
target_include_directories(washday_fuzz_stb PUBLIC ${WASHDAY_STB_INCLUDE})
target_compile_options(washday_fuzz_stb PRIVATE -w)
target_link_libraries(washday_fuzz_stb PUBLIC m)
add_library(PkgConfig::STB INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_LINK_LIBRARIES washday_fuzz_stb)
