# The browser build's toolchain: emscripten's own, plus the project's settings for it. `make web`
# configures build-web/game with it (scripts/web/build.sh); the libraries built by scripts/web/deps.sh
# are found through SCENTSTACK_WEB_DEPS.
if(NOT DEFINED ENV{EMSCRIPTEN_ROOT})
  set(ENV{EMSCRIPTEN_ROOT} /usr/share/emscripten)
endif()
include($ENV{EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

set(SCENTSTACK_TESTS OFF CACHE BOOL "" FORCE)
set(SCENTSTACK_BENCH OFF CACHE BOOL "" FORCE)
set(SCENTSTACK_FUZZ OFF CACHE BOOL "" FORCE)
# -O3: the module runs several times slower at -Os. Exceptions are emscripten's JavaScript-based ones.
# libc++ 13 has its coroutines only under std::experimental, which clang 14 warns about at each use.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O3 -DNDEBUG")
