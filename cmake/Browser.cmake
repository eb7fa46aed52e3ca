# The browser build (emscripten): SDL2 and its libraries come from the prefix that scripts/web-deps built
# from Debian's sources, found through CMAKE_PREFIX_PATH; the page around the game is assembled next to
# the executable's script, its .wasm and its packed assets.

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
# libpng from the prefix, under SDL2_image and read directly too (platform/PngRows.cpp).
find_package(PNG REQUIRED)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# SDL2_mixer's installed targets leave out the libraries under its OGG decoder.
find_package(Vorbis REQUIRED CONFIG)
find_package(Ogg REQUIRED CONFIG)

# The header-only libraries are Debian's own headers, which scripts/web-deps links into the prefix.
find_path(TARVO_HEADER_LIBRARIES nlohmann/json.hpp REQUIRED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${TARVO_HEADER_LIBRARIES})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE ${TARVO_HEADER_LIBRARIES})

set(TARVO_SYSTEM_LIBRARIES SDL2_image::SDL2_image-static PNG::PNG SDL2_ttf::SDL2_ttf-static
    SDL2_mixer::SDL2_mixer-static Vorbis::vorbisfile Vorbis::vorbis Ogg::ogg SDL2::SDL2-static)
list(JOIN TARVO_DESKTOP_SOURCES "|" desktop_sources)
string(REPLACE "." "\\." desktop_sources "${desktop_sources}")
set(TARVO_OTHER_TARGET_SOURCES "/(${desktop_sources})$")

# Native WebAssembly exceptions: the code throws and catches, and the browsers that run WebGL 1 and
# WebAssembly well enough for the game have them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The coroutine names come from <experimental/coroutine> in this standard library (platform/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(TARVO_WEB_DIR ${PROJECT_SOURCE_DIR}/platform/web)
set(TARVO_PAGE_DIR ${PROJECT_SOURCE_DIR}/app/web)
set(TARVO_PAGE_OUTPUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Folder of the finished page")

# Links the executable for the page and assembles the page in TARVO_PAGE_OUTPUT: the script, the .wasm,
# the packed assets, the HTML, the manifest, the icons and a service worker versioned by the content.
function(tarvo_browser_page target)
    set(library_js ${TARVO_WEB_DIR}/library_browser.js)
    target_link_options(${target} PRIVATE
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
        -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
        # What the page calls (library_browser.js).
        -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_tarvo_browser_hidden,_tarvo_browser_back,_tarvo_storage_done,_tarvo_fetch_done,_tarvo_developer_layout,_tarvo_developer_frame_costs
        -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
        "SHELL:--js-library ${library_js}"
        "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets@/assets"
        "SHELL:--exclude-file *LICENSES.md" "SHELL:--exclude-file *OFL.txt")
    # The packed assets are the repository's, with smaller pictures (scripts/web-assets).
    file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/assets.stamp
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-assets ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets
        COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/assets.stamp
        DEPENDS ${assets} ${PROJECT_SOURCE_DIR}/scripts/web-assets
        COMMENT "Preparing the assets for the page" VERBATIM)
    add_custom_target(${target}-assets DEPENDS ${CMAKE_BINARY_DIR}/assets.stamp)
    add_dependencies(${target} ${target}-assets)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${library_js} ${CMAKE_BINARY_DIR}/assets.stamp)
    file(GLOB page_sources CONFIGURE_DEPENDS ${TARVO_PAGE_DIR}/* ${TARVO_PAGE_DIR}/icons/*)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DBUILD=$<TARGET_FILE_DIR:${target}> -DNAME=${target} -DPAGE=${TARVO_PAGE_DIR}
            -DOUT=${TARVO_PAGE_OUTPUT} -P ${PROJECT_SOURCE_DIR}/cmake/BrowserPage.cmake
        VERBATIM)
    # The page is part of the link: a changed page file assembles the page again.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page_sources})
endfunction()
