# Shared build settings and helpers for every folder.

set(QVR_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)

# The test command (scripts/test) builds the project's own code with every warning an error, so
# that none comes back; a user's build keeps warnings as warnings.
option(QVR_WERROR "Treat warnings in the project's own code as errors" OFF)
if(QVR_WERROR)
  list(APPEND QVR_WARNINGS -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # At -O3 GCC 12 raises these from libstdc++'s own string code once it is inlined: restrict
    # and stringop-overread name sizes near 2^63 bytes that no call passes, maybe-uninitialized
    # names a string of an array of aggregates that an exception would unwind half built. They
    # are the compiler's false positives; they stay visible as warnings without failing a build.
    list(APPEND QVR_WARNINGS -Wno-error=restrict -Wno-error=stringop-overread
         -Wno-error=maybe-uninitialized)
  endif()
endif()

# The thread-sanitizer build, for the tests of what runs on several threads (the search).
option(QVR_TSAN "Build with ThreadSanitizer" OFF)
if(QVR_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(QVR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build: every library carries libFuzzer's coverage hooks and both sanitizers; the
# fuzz targets (fuzz/) add libFuzzer's own main.
if(QVR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QVR_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# fuzz/ is taken in the fuzz build only; its executables land in <build>/fuzz.
macro(qvr_fuzz_folder)
  if(QVR_FUZZ)
    add_subdirectory(${PROJECT_SOURCE_DIR}/fuzz ${CMAKE_BINARY_DIR}/fuzz-build)
  endif()
endmacro()

# qvr_library(NAME SOURCES ... [DEPS ...]) declares a core (Qt-free) static library whose
# headers are included from the repository root ("content/RecordFile.h").
function(qvr_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QVR_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# qvr_test(NAME SOURCES ... [DEPS ...]) builds one GoogleTest program and registers it.
function(qvr_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${QVR_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qvr_test_support GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()
