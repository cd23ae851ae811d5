# QUORRIX_SANITIZE=ON builds everything, tests included, under AddressSanitizer and UndefinedBehaviorSanitizer.
# Any finding ends the process with an error, so a test that triggers one fails.
option(QUORRIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUORRIX_SANITIZE)
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitizers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports standard-library code (std::regex, std::function) as maybe uninitialised once instrumented.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(${sanitizers})
  add_library(quorrix_keep_libraries_loaded OBJECT "${PROJECT_SOURCE_DIR}/tests/sanitizer/KeepLibrariesLoaded.cpp")
  link_libraries(quorrix_keep_libraries_loaded)
  # What Mesa and the system libraries keep until the process ends is listed in the suppression file.
  set(QUORRIX_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizer/leaks.supp:print_suppressions=0")
endif()
