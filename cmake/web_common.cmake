# SPDX-License-Identifier: GPL-3.0-or-later
# What the browser edition (cmake/web.cmake) and the node build of its search bench
# (benchmarks/web_search_bench/) share, so that the bench measures the page as it is built.

# The folders of the game's logic that the page compiles, beside platform/ and its web back ends.
set(OCHESS_WEB_LOGIC_DIRS control position search eval game book game_screen game_files toolkit devices)
# The sources of those folders under root, without either of the game's entry points
# (control/main.cpp, control/web_main.cpp), into out.
function(ochess_web_logic_sources out root)
  set(found)
  foreach(dir IN LISTS OCHESS_WEB_LOGIC_DIRS)
    file(GLOB srcs CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
    list(APPEND found ${srcs})
  endforeach()
  list(FILTER found EXCLUDE REGEX "/control/(web_)?main\\.cpp$")
  set(${out} ${found} PARENT_SCOPE)
endfunction()
# The engine's vector code (the attack words, the pick of the next move) compiles to WebAssembly
# SIMD; without it the compiler spells every lane out and the page's search runs about a third
# slower. Browsers have had it since 2021 (Chrome 91, Firefox 89, Safari 16.4).
set(OCHESS_WEB_COMPILE_OPTIONS -msimd128)
# Every wait of the game hands control back to the browser (Asyncify), and the search unwinds from
# deep inside its recursion when it polls the keyboard, hence the large unwind stack.
set(OCHESS_WEB_ASYNCIFY_OPTIONS -sASYNCIFY -sASYNCIFY_STACK_SIZE=1048576)
