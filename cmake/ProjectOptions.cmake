# Warnings and sanitizers shared by every target of the project.
add_library(qb_options INTERFACE)
target_compile_options(qb_options INTERFACE -Wall -Wextra -Wpedantic)
target_include_directories(qb_options INTERFACE ${PROJECT_SOURCE_DIR})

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
