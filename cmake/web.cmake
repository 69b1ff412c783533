# SPDX-License-Identifier: GPL-3.0-or-later
# The game in a web browser: the same sources compiled to WebAssembly by emscripten, with the web
# back ends of platform/web/ in place of the terminal's, and the page of web/. The result is a
# folder, site/, that any static web server can serve: the page, its script and style, the program
# (ochess.js and ochess.wasm, the opening book built in), the web app manifest with the game's icon
# and the service worker that keeps it all for offline play. Nothing is fetched from elsewhere.

include(${CMAKE_SOURCE_DIR}/cmake/web_common.cmake)
ochess_web_logic_sources(web_srcs ${CMAKE_SOURCE_DIR})
# The page's entry point.
list(APPEND web_srcs ${CMAKE_SOURCE_DIR}/control/web_main.cpp)
file(GLOB web_platform_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)

set(OCHESS_WEB_SITE ${CMAKE_BINARY_DIR}/site)

add_executable(ochess ${web_srcs} ${web_platform_srcs})
target_include_directories(ochess PRIVATE ${CMAKE_SOURCE_DIR})
# Warnings are errors here as in the native builds. Two of clang's warnings that GCC does not give
# are off: braces elided around a std::array's inner array, which C++ allows and the tables rely
# on, and | between comparisons, which the move ordering uses on purpose to test without branches.
target_compile_options(ochess PRIVATE ${OCHESS_WARNINGS} -Wno-missing-braces -Wno-bitwise-instead-of-logical
  ${OCHESS_WEB_COMPILE_OPTIONS})
set_target_properties(ochess PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${OCHESS_WEB_SITE} SUFFIX ".js")

set(web_link_options ${OCHESS_WEB_ASYNCIFY_OPTIONS} -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0)
# The opening book and any help texts are built into the program as read-only files of its current
# directory.
set(web_packed ${CMAKE_SOURCE_DIR}/ochess.bk)
list(APPEND web_link_options "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/ochess.bk@/ochess.bk")
if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/help)
  file(GLOB_RECURSE help_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*)
  list(APPEND web_packed ${help_files})
  list(APPEND web_link_options "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/help@/help")
endif()
target_link_options(ochess PRIVATE ${web_link_options})
string(REPLACE ";" "\;" web_packed_list "${web_packed}")
set_target_properties(ochess PROPERTIES LINK_DEPENDS "${web_packed_list}")

# The page itself, copied beside the program.
file(GLOB web_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.css
  ${CMAKE_SOURCE_DIR}/web/*.js ${CMAKE_SOURCE_DIR}/web/*.webmanifest)
set(web_page_outputs)
foreach(page_file IN LISTS web_page_files)
  get_filename_component(page_name ${page_file} NAME)
  add_custom_command(OUTPUT ${OCHESS_WEB_SITE}/${page_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_file} ${OCHESS_WEB_SITE}/${page_name}
    DEPENDS ${page_file} VERBATIM)
  list(APPEND web_page_outputs ${OCHESS_WEB_SITE}/${page_name})
endforeach()
# The manifest's icons, made from the game's drawing.
find_program(OCHESS_RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size IN ITEMS 192 512)
  add_custom_command(OUTPUT ${OCHESS_WEB_SITE}/ochess-${size}.png
    COMMAND ${OCHESS_RSVG_CONVERT} -w ${size} -h ${size} -o ${OCHESS_WEB_SITE}/ochess-${size}.png
      ${CMAKE_SOURCE_DIR}/doc/ochess.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/doc/ochess.svg VERBATIM)
  list(APPEND web_page_outputs ${OCHESS_WEB_SITE}/ochess-${size}.png)
endforeach()
add_custom_target(ochess_web_page ALL DEPENDS ${web_page_outputs})
add_dependencies(ochess ochess_web_page)

# The service worker, written last: it names the cache by the hash of every file it keeps.
set(web_cached_files)
foreach(page_output IN LISTS web_page_outputs)
  get_filename_component(page_name ${page_output} NAME)
  list(APPEND web_cached_files ${page_name})
endforeach()
list(APPEND web_cached_files ochess.js ochess.wasm)
string(REPLACE ";" "," web_cached_list "${web_cached_files}")
add_custom_command(OUTPUT ${OCHESS_WEB_SITE}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${OCHESS_WEB_SITE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service-worker.js.in
    -DOUTPUT=${OCHESS_WEB_SITE}/service-worker.js "-DFILES=${web_cached_list}"
    -P ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
  DEPENDS ochess ${web_page_outputs} ${CMAKE_SOURCE_DIR}/web/service-worker.js.in
    ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake VERBATIM)
add_custom_target(ochess_web_offline ALL DEPENDS ${OCHESS_WEB_SITE}/service-worker.js)
