# Shared build rules: warnings, sanitizers, and helpers to declare tests, fuzzers and benchmarks.

set(TAVELION_WARNINGS -Wall -Wextra)

if(TAVELION_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TAVELION_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVELION_FUZZ needs clang")
  endif()
  # Coverage for the fuzzers in all our code; the fuzzer main is linked only into fuzz targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(TAVELION_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(TAVELION_SOURCE_DIR ${TAVELION_SOURCE_DIR} ABSOLUTE)

# Our own libraries: warnings on, include root is the repository root ("data/globals.h").
function(tavelion_library name)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE ${TAVELION_WARNINGS})
  target_include_directories(${name} PUBLIC ${TAVELION_SOURCE_DIR})
endfunction()

function(tavelion_executable name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${TAVELION_WARNINGS})
  target_include_directories(${name} PRIVATE ${TAVELION_SOURCE_DIR})
endfunction()

# The environment every test runs in; scripts/test.sh exports the same for the discovered unit tests.
set(TAVELION_TEST_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  "LSAN_OPTIONS=suppressions=${TAVELION_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
  "SDL_AUDIODRIVER=dummy")

# tavelion_test(NAME SOURCES... [LIBS ...] [WINDOW]): a GoogleTest program, each case its own CTest test.
# WINDOW marks tests that need an X display; scripts/test.sh runs CTest under xvfb-run.
function(tavelion_test name)
  if(NOT TAVELION_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "WINDOW" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${TAVELION_WARNINGS})
  target_include_directories(${name} PRIVATE ${TAVELION_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tavelion_test_support GTest::gtest_main GTest::gmock)
  set(labels unit)
  if(T_WINDOW)
    set(labels window)
  endif()
  # The sanitizer environment comes from scripts/test.sh (discovered tests cannot carry a list property).
  gtest_discover_tests(${name} PROPERTIES LABELS ${labels} DISCOVERY_TIMEOUT 60)
endfunction()

# tavelion_fuzzer(NAME SOURCES... LIBS ... [SEEDS dir]): a libFuzzer target, run by CTest for a bounded time.
set(TAVELION_FUZZ_SECONDS 8 CACHE STRING "seconds each fuzz target runs under CTest")
function(tavelion_fuzzer name)
  if(NOT TAVELION_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES} ${F_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${TAVELION_WARNINGS})
  target_include_directories(${name} PRIVATE ${TAVELION_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  file(MAKE_DIRECTORY ${corpus})
  set(dirs ${corpus})
  if(F_SEEDS)
    list(APPEND dirs ${F_SEEDS})
  endif()
  add_test(NAME fuzz.${name}
    COMMAND ${name} -max_total_time=${TAVELION_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
            -print_final_stats=0 ${dirs}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz ENVIRONMENT "${TAVELION_TEST_ENV}")
endfunction()

# tavelion_bench(NAME SOURCES... LIBS ...): a Google Benchmark program, run by hand.
function(tavelion_bench name)
  if(NOT TAVELION_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES} ${B_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${TAVELION_WARNINGS})
  target_include_directories(${name} PRIVATE ${TAVELION_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Every folder of the program's folder table, laid out under the installation folder. The program itself
# goes to bin/, because the models folder "tavelion/" sits beside the data folders.
function(tavelion_make_app_folders)
  foreach(sub common common/meshdata common/pictures common/waves lists text ogg import tavelion/models)
    file(MAKE_DIRECTORY ${TAVELION_APP_DIR}/${sub})
  endforeach()
endfunction()

# tavelion_link_wx(TARGET PUBLIC|PRIVATE COMPONENTS...): compile and link a target against wxWidgets 3.2.
function(tavelion_link_wx target scope)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  target_include_directories(${target} SYSTEM ${scope} ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} ${scope} ${wxWidgets_DEFINITIONS})
  target_compile_options(${target} ${scope} ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${target} ${scope} ${wxWidgets_LIBRARIES})
endfunction()

# tavelion_folder(NAME [LIBS ...] [TEST_LIBS ...] [WX components...]): the convention of every code folder.
#   *.cpp of the folder          -> static library NAME (include paths from the repository root)
#   tests/*_test.cpp             -> one GoogleTest program NAME_tests
#   tests/window/*_test.cpp      -> one GoogleTest program NAME_window_tests, labelled "window"
#   fuzz/fuzz_*.cpp              -> one libFuzzer target each, with seeds from fuzz/seeds/<target>/ if present
# New files are picked up at the next build (CONFIGURE_DEPENDS), so folders rarely need their CMakeLists edited.
function(tavelion_folder name)
  cmake_parse_arguments(F "" "" "LIBS;TEST_LIBS;WX" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    tavelion_library(${name} ${sources})
    if(F_LIBS)
      target_link_libraries(${name} PUBLIC ${F_LIBS})
    endif()
    if(F_WX)
      tavelion_link_wx(${name} PUBLIC ${F_WX})
    endif()
    set(self ${name})
  else()
    set(self "")
  endif()

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  if(tests)
    tavelion_test(${name}_tests SOURCES ${tests} LIBS ${self} ${F_LIBS} ${F_TEST_LIBS})
  endif()
  file(GLOB window_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/window/*_test.cpp)
  if(window_tests)
    tavelion_test(${name}_window_tests WINDOW SOURCES ${window_tests} LIBS ${self} ${F_LIBS} ${F_TEST_LIBS})
  endif()

  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_*.cpp)
  foreach(fuzzer ${fuzzers})
    get_filename_component(target ${fuzzer} NAME_WE)
    set(seeds "")
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/${target})
      set(seeds SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/${target})
    endif()
    tavelion_fuzzer(${target} SOURCES ${fuzzer} LIBS ${self} ${F_LIBS} ${F_TEST_LIBS} tavelion_test_support ${seeds})
  endforeach()
endfunction()

# Adds every direct subfolder that holds a CMakeLists.txt, so that new layers join the build by existing.
function(tavelion_add_subfolders)
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${subdirs})
    if(EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
