# The browser build (emscripten): the libraries come as static archives from
# the prefix scripts/web-libs builds; the SDL libraries install no pkg-config
# files there, so the targets the rest of the build links are made here.
set(LDG_WASM_PREFIX "" CACHE PATH "Prefix with the wasm libraries (scripts/web-libs)")
if(NOT LDG_WASM_PREFIX)
  message(FATAL_ERROR "the browser build needs -DLDG_WASM_PREFIX=<prefix from scripts/web-libs>")
endif()
set(P ${LDG_WASM_PREFIX})

# Threads for the loading and decoding threads; exceptions, which report
# damaged content; tail calls for the coroutines' symmetric transfer.
# Exceptions are emscripten's JavaScript kind: with threads on, its wasm
# exceptions (-fwasm-exceptions) are never caught in this toolchain, so a
# damaged content file ended its loading thread instead of being reported.
add_compile_options(-pthread -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions -mtail-call -Wno-pthreads-mem-growth)
# The wasm is part of the first download: the link's optimiser (binaryen)
# favours size; the code itself stays compiled for speed. Last -O wins.
add_link_options(-Oz)

find_package(Threads REQUIRED)
# Headers only, from the prefix (the host's /usr/include would bring glibc's headers in).
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${P}/include)

add_library(ldg_web_sdl INTERFACE)
target_include_directories(ldg_web_sdl INTERFACE ${P}/include/SDL2 ${P}/include)
# By path: a plain -lSDL2 would make emcc fetch its own copy from the network.
target_link_libraries(ldg_web_sdl INTERFACE
  ${P}/lib/libSDL2_ttf.a ${P}/lib/libSDL2_image.a ${P}/lib/libSDL2_mixer.a ${P}/lib/libSDL2.a
  ${P}/lib/libharfbuzz.a ${P}/lib/libfreetype.a)
add_library(PkgConfig::SDL2 ALIAS ldg_web_sdl)

add_library(ldg_web_fribidi INTERFACE)
target_include_directories(ldg_web_fribidi INTERFACE ${P}/include/fribidi)
target_link_libraries(ldg_web_fribidi INTERFACE ${P}/lib/libfribidi.a)
add_library(PkgConfig::FRIBIDI ALIAS ldg_web_fribidi)
set(FRIBIDI_FOUND TRUE)

# Only the game: the content is cooked by the desktop build, tests run natively.
set(LDG_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(LDG_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(LDG_BUILD_FUZZ OFF CACHE BOOL "" FORCE)
set(LDG_BUILD_TOOLS OFF)
