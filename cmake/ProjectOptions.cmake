# Warnings, sanitizers and build speed settings shared by every target of the project.
add_library(qb_options INTERFACE)
target_compile_options(qb_options INTERFACE -Wall -Wextra -Wpedantic)
target_include_directories(qb_options INTERFACE ${PROJECT_SOURCE_DIR})

option(QB_UNITY "Compile libraries and test programs in unity batches" ON)

# lld links the test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" QB_HAVE_LLD)
if(QB_HAVE_LLD)
  target_link_options(qb_options INTERFACE -fuse-ld=lld)
endif()

if(QB_SANITIZE)
  target_compile_options(qb_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(qb_options INTERFACE -fsanitize=address,undefined)
endif()

# ThreadSanitizer (./test.sh --tsan): the tests that touch threads, not run in CI.
if(QB_TSAN)
  target_compile_options(qb_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(qb_options INTERFACE -fsanitize=thread)
endif()
