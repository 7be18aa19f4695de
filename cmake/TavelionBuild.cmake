# Shared build rules: warnings, sanitizers, and helpers to declare tests, fuzzers and benchmarks.

# Our own targets only: system and toolkit headers come in as SYSTEM includes and stay quiet.
set(TAVELION_WARNINGS -Wall -Wextra -Wshadow -Wold-style-cast -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)
list(APPEND TAVELION_WARNINGS -Wformat=2 -Wcast-qual)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TAVELION_WARNINGS -Wduplicated-cond -Wlogical-op)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND TAVELION_WARNINGS -Wtautological-overlap-compare -Wunreachable-code-loop-increment)
endif()
option(TAVELION_WERROR "Make every warning of our own targets an error" OFF)
if(TAVELION_WERROR)
  list(APPEND TAVELION_WARNINGS -Werror)
endif()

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

# The environment the tests run in (sanitizer options, leak suppressions, the silent audio driver) is set
# by the test presets in CMakePresets.json, so that a plain `ctest --preset test` runs them as CI does.

# tavelion_test(NAME SOURCES... [LIBS ...] [WINDOW]): a GoogleTest program, each case its own CTest test.
# WINDOW marks tests that need an X display: CTest runs each of them on an X server of its own.
function(tavelion_test name)
  if(NOT TAVELION_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "WINDOW" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${TAVELION_WARNINGS})
  target_include_directories(${name} PRIVATE ${TAVELION_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tavelion_test_support GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES TAVELION_CHECK ON)
  set(labels unit)
  if(T_WINDOW)
    set(labels window)
    # Each window test gets an X server and a window manager of its own (scripts/on-own-display.sh).
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${TAVELION_SOURCE_DIR}/scripts/on-own-display.sh)
  endif()
  # Names come from the test names alone (suites with parameters give theirs name generators), never from
  # printed parameter values, which may hold pointer bytes that change from build to build.
  gtest_discover_tests(${name} NO_PRETTY_VALUES PROPERTIES LABELS ${labels} DISCOVERY_TIMEOUT 60)
endfunction()

# tavelion_fuzzer(NAME SOURCES... LIBS ... [SEEDS dir] [MAX_LEN bytes] [BUILT_SEEDS files... [SEED_DEPENDS targets...]]):
# a libFuzzer target, run by CTest for a bounded time. MAX_LEN lifts libFuzzer's 4096-byte cap on inputs
# (records are far larger); BUILT_SEEDS are files the build makes (a shipped lesson), copied into a seed
# folder of the build tree once the targets in SEED_DEPENDS have made them.
# tavelion_folder passes on <target>_MAX_LEN, <target>_BUILT_SEEDS and <target>_SEED_DEPENDS set by the folder.
set(TAVELION_FUZZ_SECONDS 8 CACHE STRING "seconds each fuzz target runs under CTest")
function(tavelion_fuzzer name)
  if(NOT TAVELION_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "SEEDS;MAX_LEN" "SOURCES;LIBS;BUILT_SEEDS;SEED_DEPENDS" ${ARGN})
  add_executable(${name} ${F_SOURCES} ${F_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${TAVELION_WARNINGS})
  target_include_directories(${name} PRIVATE ${TAVELION_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES TAVELION_CHECK ON)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  file(MAKE_DIRECTORY ${corpus})
  set(dirs ${corpus})
  if(F_SEEDS)
    list(APPEND dirs ${F_SEEDS})
  endif()
  if(F_BUILT_SEEDS)
    set(built ${CMAKE_CURRENT_BINARY_DIR}/${name}.seeds)
    file(MAKE_DIRECTORY ${built})
    set(copies "")
    foreach(seed ${F_BUILT_SEEDS})
      get_filename_component(seed_name ${seed} NAME)
      list(APPEND copies ${built}/${seed_name})
    endforeach()
    add_custom_target(${name}_seeds ALL
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${F_BUILT_SEEDS} ${built}
      BYPRODUCTS ${copies}
      COMMENT "Seeding ${name} with built files"
      VERBATIM)
    set_target_properties(${name}_seeds PROPERTIES TAVELION_CHECK ON)
    if(F_SEED_DEPENDS)
      add_dependencies(${name}_seeds ${F_SEED_DEPENDS})
    endif()
    list(APPEND dirs ${built})
  endif()
  set(max_len "")
  if(F_MAX_LEN)
    set(max_len -max_len=${F_MAX_LEN})
  endif()
  add_test(NAME fuzz.${name}
    COMMAND ${name} -max_total_time=${TAVELION_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
            -print_final_stats=0 ${max_len} ${dirs}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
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
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench TAVELION_CHECK ON)
endfunction()

# Every folder of the program's folder table, laid out under the installation folder. The program itself
# goes to bin/, because the models folder "tavelion/" sits beside the data folders.
# The folders are listed once, in data/install_folders.h, for the build, the tools and the tests alike.
function(tavelion_make_app_folders)
  set(list_file ${TAVELION_SOURCE_DIR}/data/install_folders.h)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} entries REGEX "^ +\"[a-z/]+\",$")
  if(NOT entries)
    message(FATAL_ERROR "no installation folders found in ${list_file}")
  endif()
  foreach(entry ${entries})
    string(REGEX REPLACE "^ +\"([a-z/]+)\",$" "\\1" sub "${entry}")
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
#                                   (and the <target>_MAX_LEN ... settings of tavelion_fuzzer)
# New files are picked up at the next build (CONFIGURE_DEPENDS), so folders rarely need their CMakeLists edited.
#   PART lib files...            -> those files of the folder as a small library of their own, which NAME
#                                   links; for tools that need only them (a change elsewhere in the folder
#                                   then neither relinks the tools nor reruns the content they make)
function(tavelion_folder name)
  cmake_parse_arguments(F "" "" "LIBS;TEST_LIBS;WX;PART" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(F_PART)
    list(POP_FRONT F_PART part)
    list(TRANSFORM F_PART PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(REMOVE_ITEM sources ${F_PART})
    tavelion_library(${part} ${F_PART})
    list(APPEND F_LIBS ${part})
  endif()
  if(sources)
    tavelion_library(${name} ${sources})
    if(F_LIBS)
      target_link_libraries(${name} PUBLIC ${F_LIBS})
    endif()
    if(F_WX)
      # The toolkit's flags reach the folder's users only when one of its headers names the toolkit.
      file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
      set(wx_scope PRIVATE)
      foreach(header ${headers})
        file(STRINGS ${header} wx_includes REGEX "#include <wx/")
        if(wx_includes)
          set(wx_scope PUBLIC)
        endif()
      endforeach()
      tavelion_link_wx(${name} ${wx_scope} ${F_WX})
    endif()
    set(self ${name})
  else()
    set(self "")
  endif()

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  if(tests)
    tavelion_test(${name}_tests SOURCES ${tests} LIBS ${self} ${F_LIBS} ${F_TEST_LIBS})
    if(F_WX AND TARGET ${name}_tests)
      tavelion_link_wx(${name}_tests PRIVATE ${F_WX})
    endif()
  endif()
  file(GLOB window_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/window/*_test.cpp)
  if(window_tests)
    tavelion_test(${name}_window_tests WINDOW SOURCES ${window_tests} LIBS ${self} ${F_LIBS} ${F_TEST_LIBS})
    if(F_WX AND TARGET ${name}_window_tests)
      tavelion_link_wx(${name}_window_tests PRIVATE ${F_WX})
    endif()
  endif()

  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_*.cpp)
  foreach(fuzzer ${fuzzers})
    get_filename_component(target ${fuzzer} NAME_WE)
    set(seeds "")
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/${target})
      set(seeds SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/${target})
    endif()
    foreach(setting MAX_LEN BUILT_SEEDS SEED_DEPENDS)
      if(DEFINED ${target}_${setting})
        list(APPEND seeds ${setting} ${${target}_${setting}})
      endif()
    endforeach()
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

# The target `tavelion_app`: the program and everything the default build lays into the installation
# folder, without the tests, fuzzers and benchmarks (targets marked TAVELION_CHECK). Called once at the end
# of the top-level CMakeLists, so that every folder's targets are known.
function(tavelion_app_target)
  set(parts "")
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(check ${target} TAVELION_CHECK)
      get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
      if(NOT check AND NOT excluded AND NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND parts ${target})
      endif()
    endforeach()
  endwhile()
  add_custom_target(tavelion_app)
  if(parts)
    add_dependencies(tavelion_app ${parts})
  endif()
endfunction()
