# QUORRIX_FUZZ=ON builds everything with the coverage hooks of libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets in fuzz/. libFuzzer comes with clang only.
option(QUORRIX_FUZZ "Build the libFuzzer targets (needs CMAKE_CXX_COMPILER=clang++)" OFF)
if(QUORRIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORRIX_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(QUORRIX_SANITIZE)
    message(FATAL_ERROR "QUORRIX_FUZZ brings its own sanitizers: leave QUORRIX_SANITIZE off")
  endif()
  # Undefined behaviour aborts, so that libFuzzer keeps the input as a crash. Clang 14 fails to emit coroutines
  # under the coverage hooks with the function-type check ("Cannot represent a difference across sections").
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
