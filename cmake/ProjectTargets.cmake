# Helpers that keep every layer's CMakeLists short.
#
# qb_add_library(NAME DIRS dir... [LIBS lib...])
#   A static library of every .cpp directly inside the given folders.
#   New sources are picked up on the next build (CONFIGURE_DEPENDS).
#
# qb_add_tests(DIR dir LIBS lib...)
#   One test executable per dir/tests/test_*.cpp, registered with ctest.

function(qb_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC qb_options ${ARG_LIBS})
  else()
    # A layer whose folders hold only headers so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE qb_options ${ARG_LIBS})
  endif()
endfunction()

function(qb_add_tests)
  cmake_parse_arguments(ARG "" "DIR;PREFIX" "LIBS" ${ARGN})
  if(NOT QB_BUILD_TESTS)
    return()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS "${ARG_DIR}/tests/test_*.cpp")
  foreach(source IN LISTS test_sources)
    get_filename_component(stem "${source}" NAME_WE)
    set(target "${ARG_PREFIX}_${stem}")
    add_executable(${target} "${source}")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  endforeach()
endfunction()
