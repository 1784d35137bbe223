# Helpers that keep every layer's CMakeLists short.
#
# qb_add_library(NAME DIRS dir... [LIBS lib...] [PCH header...])
#   A static library of every .cpp directly inside the given folders, compiled in
#   unity batches (QB_UNITY), with the given headers precompiled (the toolkit's, for
#   the layers that use it: they cost each unit seconds to parse) once for every library
#   that asks for the same ones. New sources are picked up on the next build
#   (CONFIGURE_DEPENDS).
#
# qb_add_tests(DIR dir PREFIX name LIBS lib... [PCH header...])
#   One test program, PREFIX_tests, of every dir/tests/test_*.cpp, compiled in unity
#   batches without optimisation (the code under test is the libraries', built
#   optimised; the tests' own code compiles twice as fast at -O0). The program shares
#   the precompiled header of GoogleTest, the standard library and the engine's common
#   headers, with the given headers added (the toolkit's), with every test program that
#   adds the same ones.
#   ctest runs each test of it on its own (gtest_discover_tests), labelled PREFIX and
#   "each", and the whole program once as PREFIX.whole, labelled PREFIX and "whole".
#   With GUI, the tests need a display: they are labelled "gui" as well and run on the
#   display of the run, or each inside a virtual X server of its own. With SCREEN as
#   well, each test has a server of its own, because it reads the screen back.

include(GoogleTest)

# Sources per unity batch. A batch of the engine's larger units compiles in about a
# minute; smaller batches would repeat the shared headers, larger ones would leave
# cores idle on a two-core machine.
set(QB_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch of a library")
set(QB_TEST_UNITY_BATCH_SIZE 6 CACHE STRING "Sources per unity batch of a test program")

# Headers that nearly every test unit reads: compiled once for all test programs.
set(QB_TEST_PCH_HEADERS
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <cmath> <functional> <memory> <numbers> <random> <string> <vector>
    ${PROJECT_SOURCE_DIR}/engine/expr/sym_scalar.h
    ${PROJECT_SOURCE_DIR}/engine/geometry/sym_geometric_solver.h
    ${PROJECT_SOURCE_DIR}/engine/graph/gpoint.h
    ${PROJECT_SOURCE_DIR}/engine/constraint/constraint_engine.h)
# -Winvalid-pch: a shared precompiled header that a program cannot use would fall back
# to parsing the headers in every unit without a word; make that visible. -g0: the
# tests' own code carries no debug information (a failure names its file and line
# anyway); it cuts a quarter of the time of a test unit.
set(QB_TEST_COMPILE_OPTIONS -O0 -g0 -Winvalid-pch)

# The target that owns a precompiled header shared by several targets. Every library,
# and every test program, with the same precompiled headers reuses one header compiled
# once: each costs half a minute to compile, and a cold build on two cores would
# otherwise compile the same toolkit headers once per library and test program.
# KIND names the family: the libraries and the test programs compile with different
# options (optimisation, GoogleTest's definitions), so each family has its own owners.
# The owner takes the compile flags of the first target that asks for it (the toolkit's
# definitions come with its libraries); the others have the same ones, since every layer
# uses one toolkit build, or more definitions that the headers do not read.
function(qb_pch_owner out)
  cmake_parse_arguments(ARG "" "KIND" "PCH;LIBS;OPTIONS" ${ARGN})
  set(owner "qb_${ARG_KIND}_pch")
  if(ARG_PCH)
    string(MD5 key "${ARG_PCH}")
    string(SUBSTRING "${key}" 0 8 key)
    set(owner "${owner}_${key}")
  endif()
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_owner.cpp)
    target_link_libraries(${owner} PRIVATE qb_options ${ARG_LIBS})
    target_include_directories(${owner} PRIVATE ${QB_GMP_INCLUDE_DIR})
    target_compile_options(${owner} PRIVATE ${ARG_OPTIONS})
    target_precompile_headers(${owner} PRIVATE ${ARG_PCH})
    # A precompiled header records the absolute paths of the headers it read. With the
    # cache's base folder set, checkouts in two folders would share one cached header, and
    # a program would then see its headers at two paths ("redefinition of class …").
    # The header is cached per folder instead.
    if(CCACHE_PROGRAM)
      set_target_properties(${owner} PROPERTIES CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND};-E;env;CCACHE_BASEDIR=;${CCACHE_PROGRAM}")
    endif()
  endif()
  set(${out} ${owner} PARENT_SCOPE)
endfunction()

function(qb_unity_sources target batch_size)
  if(QB_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  endif()
endfunction()

# Whether any of the libraries, or a library one of them links, is the wanted one. The
# libraries are the project's, defined before the tests that ask.
function(qb_links_library out wanted)
  set(pending ${ARGN})
  set(seen)
  while(pending)
    list(POP_FRONT pending library)
    if(library STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${library} OR library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    get_target_property(linked ${library} INTERFACE_LINK_LIBRARIES)
    if(linked)
      list(APPEND pending ${linked})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(qb_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;PCH" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC qb_options ${ARG_LIBS})
    qb_unity_sources(${name} ${QB_UNITY_BATCH_SIZE})
    if(ARG_PCH)
      qb_pch_owner(owner KIND lib PCH ${ARG_PCH} LIBS ${ARG_LIBS})
      target_precompile_headers(${name} REUSE_FROM ${owner})
    endif()
    set_property(GLOBAL APPEND PROPERTY QB_LIBRARIES ${name})
  else()
    # A layer whose folders hold only headers so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE qb_options ${ARG_LIBS})
  endif()
endfunction()

# The ctest entry PREFIX.whole that runs a test program's tests in one process. A window
# test program gets a virtual X server of its own, so no other program's window takes its
# pointer grab or covers what it reads back from the screen. --gtest_brief prints only
# the failures. The cost (test files, a window test's tenfold) lets ctest start the long
# programs first on a cold run, which has no timings of an earlier one.
function(qb_add_whole_program_test target prefix gui screen)
  set(sources ${ARGN})
  list(LENGTH sources cost)
  set(environment "")
  if(gui)
    math(EXPR cost "${cost} * 10")
    set(environment "QB_OWN_DISPLAY=1")
  endif()
  add_test(NAME ${prefix}.whole COMMAND ${target} --gtest_brief=1)
  set(labels "${prefix};whole")
  if(gui)
    list(APPEND labels gui)
  endif()
  # The longest program (the window tests of the program itself) takes about 450 s in the
  # release build on two busy cores. The sanitizers make every step several times slower
  # (cmake/sanitizer_build.h), and under AddressSanitizer that program ran past 1500 s, so
  # their builds give a whole program four times as long rather than cut it off half run.
  set(timeout 1500)
  if(QB_SANITIZE OR QB_TSAN)
    math(EXPR timeout "${timeout} * 4")
  endif()
  set_tests_properties(${prefix}.whole PROPERTIES LABELS "${labels}" COST ${cost}
                       TIMEOUT ${timeout} ENVIRONMENT "${environment}")
endfunction()

function(qb_add_tests)
  cmake_parse_arguments(ARG "GUI;SCREEN" "DIR;PREFIX;OWN_DISPLAY" "LIBS;PCH" ${ARGN})
  if(NOT QB_BUILD_TESTS)
    return()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS "${ARG_DIR}/tests/test_*.cpp")
  if(NOT test_sources)
    return()
  endif()
  set(target "${ARG_PREFIX}_tests")
  if(ARG_GUI)
    # Window tests fail on any toolkit check that fires.
    list(APPEND test_sources "${PROJECT_SOURCE_DIR}/cmake/gui_test_asserts.cpp"
                             "${PROJECT_SOURCE_DIR}/cmake/gui_test_display.cpp")
    # Alone: it runs before the program's main, apart from the tests' batches.
    set_source_files_properties("${PROJECT_SOURCE_DIR}/cmake/gui_test_display.cpp"
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  endif()
  # Every program that links the algebra bounds its computations by counted work (see
  # the file), so a test's results do not depend on the machine's load.
  qb_links_library(links_algebra qb_symbolic ${ARG_LIBS})
  if(links_algebra)
    list(APPEND test_sources "${PROJECT_SOURCE_DIR}/cmake/test_algebra_work_clock.cpp")
    set_source_files_properties("${PROJECT_SOURCE_DIR}/cmake/test_algebra_work_clock.cpp"
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  endif()
  add_executable(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_options(${target} PRIVATE ${QB_TEST_COMPILE_OPTIONS})
  qb_pch_owner(owner KIND test PCH ${QB_TEST_PCH_HEADERS} ${ARG_PCH}
               LIBS ${ARG_LIBS} GTest::gtest GTest::gmock OPTIONS ${QB_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${target} REUSE_FROM ${owner})
  qb_unity_sources(${target} ${QB_TEST_UNITY_BATCH_SIZE})
  if(ARG_GUI)
    # gtest_discover_tests runs the program through the target's emulator, both to list
    # the tests and to run each one: on the display the run has, or in a virtual X server.
    find_program(QB_XVFB_RUN xvfb-run REQUIRED)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
      "${PROJECT_SOURCE_DIR}/cmake/run_with_display.sh")
  endif()
  # Each test runs in a process of its own: a crash names its test, and no test sees
  # what another left behind. The list is read when ctest starts, not at build time.
  # These entries carry the label "each".
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${ARG_PREFIX}."
    PROPERTIES LABELS "${ARG_PREFIX}")
  # The whole program once more as one process, labelled "whole": what one test leaves
  # behind (a registered handler, a cached setting, a window) must not break another.
  # CI runs these instead of the tests one by one, which spares it starting thousands
  # of processes.
  qb_add_whole_program_test(${target} ${ARG_PREFIX} ${ARG_GUI} ${ARG_SCREEN} ${test_sources})
  set(labels "${ARG_PREFIX}")
  if(ARG_GUI)
    set(labels "${labels};gui")
  endif()
  # A second label does not survive gtest_discover_tests' argument passing, so a script
  # that ctest reads after the discovered list sets the labels of every test.
  set(label_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake")
  # SCREEN: the program's tests read the screen back (screenshots), and on the display a
  # whole run shares another test's window could cover their own. Each of them starts a
  # virtual server of its own instead, so they still run side by side.
  # OWN_DISPLAY: tests whose names match the pattern use what one X server has only once
  # (the clipboard, the keyboard focus): each starts a virtual server of its own, so
  # tests running at the same time cannot take it from them.
  set(own_display_block "")
  if(ARG_SCREEN)
    set(own_display_block
        "  set_tests_properties(\"\${test_name}\" PROPERTIES ENVIRONMENT \"QB_OWN_DISPLAY=1\")\n")
  elseif(ARG_OWN_DISPLAY)
    set(own_display_block
        "  if(test_name MATCHES \"${ARG_OWN_DISPLAY}\")\n"
        "    set_tests_properties(\"\${test_name}\" PROPERTIES ENVIRONMENT \"QB_OWN_DISPLAY=1\")\n"
        "  endif()\n")
  endif()
  file(WRITE "${label_script}"
       "foreach(test_name IN LISTS ${target}_TESTS)\n"
       "  set_tests_properties(\"\${test_name}\" PROPERTIES LABELS \"${labels};each\")\n"
       ${own_display_block}
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_script}")
endfunction()
