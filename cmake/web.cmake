# web.cmake -- the browser build (configured with emcmake): the game core and the browser's shell, packaged with the data files.
# The data files come from a native build (TOLVANE_NATIVE_BUILD), whose
# tools make them; this build compiles no tool.
set(TOLVANE_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "The native build whose data files the page packages")
set(TOLVANE_WEB_DATA_LIST ${TOLVANE_NATIVE_BUILD}/web-data-files.txt)
if(NOT EXISTS ${TOLVANE_WEB_DATA_LIST})
  message(FATAL_ERROR "${TOLVANE_WEB_DATA_LIST} is missing: build the native game first (make build)")
endif()

# The game's made headers and its version, as the native build gives them.
if(NOT EXISTS ${TOLVANE_NATIVE_BUILD}/generated/game/measured_clubs.h)
  message(FATAL_ERROR "the native build has not made its headers yet: build it first (make build)")
endif()
target_include_directories(tolvane_game PUBLIC ${TOLVANE_NATIVE_BUILD}/generated)
target_compile_definitions(tolvane_game PUBLIC TOLVANE_VERSION="${PROJECT_VERSION}")

# The start-up every backend shares, and the replay files it reads and
# writes: the shell's files that know nothing of SDL, on the shell's root.
add_library(tolvane_session STATIC
  src/shell/session.cpp src/shell/session_device.cpp src/shell/recording_input.cpp src/shell/replay_input.cpp
  src/shell/replay_file.cpp src/shell/replay_player.cpp src/shell/replay_recorder.cpp src/shell/round_recorder.cpp src/shell/round_playback.cpp
  src/shell/folders.cpp src/shell/safe_file.cpp src/shell/shell_options.cpp src/shell/headless_script.cpp src/shell/window_layout.cpp src/shell/frame_digest.cpp
  src/shell/game_frame.cpp)
target_include_directories(tolvane_session PUBLIC ${TOLVANE_LAYER_ROOTS}/shell)
target_link_libraries(tolvane_session PRIVATE tolvane_game)
target_compile_definitions(tolvane_session PUBLIC TOLVANE_VERSION="${PROJECT_VERSION}")
tolvane_warnings(tolvane_session)

file(GLOB TOLVANE_WEB_SOURCES CONFIGURE_DEPENDS src/web/*.cpp)
add_executable(tolvane_web ${TOLVANE_WEB_SOURCES})
target_include_directories(tolvane_web PRIVATE ${TOLVANE_LAYER_ROOTS}/web)
target_link_libraries(tolvane_web PRIVATE tolvane_session tolvane_game)
tolvane_warnings(tolvane_web)
# index.html, index.js, index.wasm and index.data.
set_target_properties(tolvane_web PROPERTIES OUTPUT_NAME index SUFFIX ".html")

# The course view's vector code (its filter, shade and per-drawing tables),
# compiled to WebAssembly's vector instructions through Emscripten's SSE2
# header: about a tenth off the redraw, same pixels. Browsers without them get
# index-nosimd.wasm from a second build, with TOLVANE_WEB_SIMD off (the
# same code otherwise: the page's script serves both).
option(TOLVANE_WEB_SIMD "Build the course view with WebAssembly's vector instructions" ON)
if(TOLVANE_WEB_SIMD)
  target_compile_options(tolvane_course PRIVATE -msimd128 -msse2)
  set(TOLVANE_WEB_PLAIN_BUILD "" CACHE PATH "The browser build without vector instructions (TOLVANE_WEB_SIMD off)")
  if(NOT TOLVANE_WEB_PLAIN_BUILD)
    message(FATAL_ERROR "TOLVANE_WEB_PLAIN_BUILD is not set: the page needs the build without vector instructions too (make web)")
  endif()
  set(TOLVANE_WEB_FALLBACK ${CMAKE_BINARY_DIR}/index-nosimd.wasm)
  add_custom_command(OUTPUT ${TOLVANE_WEB_FALLBACK}
    COMMAND ${CMAKE_COMMAND} -E copy ${TOLVANE_WEB_PLAIN_BUILD}/index.wasm ${TOLVANE_WEB_FALLBACK}
    DEPENDS ${TOLVANE_WEB_PLAIN_BUILD}/index.wasm
    COMMENT "The page's fallback: index-nosimd.wasm")
  add_custom_target(tolvane_web_fallback ALL DEPENDS ${TOLVANE_WEB_FALLBACK})

  # Beside the page: its icons (drawn by the native build) and manifest,
  # files.js, the service worker sw.js, and gzip and brotli copies for
  # servers that send them (tools/web/serve.py does).
  set(TOLVANE_WEB_ICONS_DIR ${TOLVANE_NATIVE_BUILD}/web-icons)
  if(NOT EXISTS ${TOLVANE_WEB_ICONS_DIR}/icon-192.png)
    message(FATAL_ERROR "the native build has not drawn the page's icons yet: build it first (make build)")
  endif()
  find_program(TOLVANE_GZIP gzip REQUIRED)
  find_program(TOLVANE_BROTLI brotli)
  if(NOT TOLVANE_BROTLI)
    set(TOLVANE_BROTLI "")
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web-site.stamp
    BYPRODUCTS ${CMAKE_BINARY_DIR}/sw.js ${CMAKE_BINARY_DIR}/files.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR}/src/web
            -DICONS=${TOLVANE_WEB_ICONS_DIR} -DGZIP=${TOLVANE_GZIP} -DBROTLI=${TOLVANE_BROTLI}
            -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
    DEPENDS tolvane_web ${TOLVANE_WEB_FALLBACK} ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
            ${CMAKE_SOURCE_DIR}/src/web/service_worker.js ${CMAKE_SOURCE_DIR}/src/web/manifest.webmanifest
            ${TOLVANE_WEB_ICONS_DIR}/icon-192.png
    COMMENT "The page's manifest, icons, service worker and compressed copies")
  add_custom_target(tolvane_web_site ALL DEPENDS ${CMAKE_BINARY_DIR}/web-site.stamp)
endif()

file(STRINGS ${TOLVANE_WEB_DATA_LIST} TOLVANE_WEB_DATA_FILES)
set(TOLVANE_WEB_PRELOAD)
foreach(file ${TOLVANE_WEB_DATA_FILES})
  get_filename_component(name ${file} NAME)
  list(APPEND TOLVANE_WEB_PRELOAD "SHELL:--preload-file ${file}@/data/${name}")
endforeach()
target_link_options(tolvane_web PRIVATE
  # The game loop keeps its loop: each sleep unwinds to the browser and comes
  # back. The course code never reaches the device (no clock, no sleep), so
  # it is left uninstrumented: the terrain march runs faster without the
  # unwinding checks (?bench on a busy machine: best batches 1.0 - 1.9 ms
  # against 1.2 - 2.3 ms).
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072
  "-sASYNCIFY_REMOVE=['Vterrain::*','Vpolyn::*','VpolyTerrain::*']"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web -sMINIFY_HTML=0 -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/web/page_loading.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/web/page_install.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/web/page_grid.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/web/page_touch.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/web/page.js"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/src/web/index.html"
  ${TOLVANE_WEB_PRELOAD})
set_property(TARGET tolvane_web APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/web/page.js ${CMAKE_SOURCE_DIR}/src/web/page_grid.js
  ${CMAKE_SOURCE_DIR}/src/web/page_loading.js ${CMAKE_SOURCE_DIR}/src/web/page_install.js
  ${CMAKE_SOURCE_DIR}/src/web/page_touch.js
  ${CMAKE_SOURCE_DIR}/src/web/index.html ${TOLVANE_WEB_DATA_FILES})
