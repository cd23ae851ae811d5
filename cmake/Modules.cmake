# One static library per module folder, built from every source file in it.
set(QUORRIX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual -Wformat=2 -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 at -O3 reports std::string concatenation as overlapping copies (its bug 105329); clang has no such flag.
  list(APPEND QUORRIX_WARNINGS -Wno-restrict)
endif()

function(quorrix_warnings target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${QUORRIX_WARNINGS}>)
endfunction()

# quorrix_module(<target> [SOURCES <files...>] [DEPS <targets...>] [PRIVATE_DEPS <targets...>]): every source
# file of the folder, or only the SOURCES given where a folder holds two libraries.
function(quorrix_module target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(M_SOURCES)
    list(TRANSFORM M_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  if(NOT sources)  # a module of headers only
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${M_DEPS} ${M_PRIVATE_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  quorrix_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY QUORRIX_LIBRARIES ${target})
endfunction()

# What every test process runs with: no shader cache in the home folder, no sound card, no session bus, a
# fixed number of llvmpipe threads, and the sanitizers' settings in a sanitizer build.
set(QUORRIX_TEST_ENVIRONMENT MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled:
    LP_NUM_THREADS=4 ${QUORRIX_SANITIZER_ENVIRONMENT})

# quorrix_test(<target> [ONE_AT_A_TIME] [DEPS <targets...>]): one GoogleTest executable from the folder's
# sources. ONE_AT_A_TIME keeps its tests from running beside each other: programs in windows, driven like a
# person would, starve one another of the CPU when several draw at once, and input they are sent goes unread.
# Such tests carry the label "window".
function(quorrix_test target)
  cmake_parse_arguments(T "ONE_AT_A_TIME" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    QUORRIX_FIXTURES_DIR="${QUORRIX_FIXTURES_DIR}"
    QUORRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUORRIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  quorrix_warnings(${target})
  # Each test runs through env with the settings it needs. (CMake 3.25's test discovery keeps only the first
  # entry of a list-valued ENVIRONMENT property, so that property cannot carry them.)
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "/usr/bin/env;${QUORRIX_TEST_ENVIRONMENT}")
  if(T_ONE_AT_A_TIME)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES RESOURCE_LOCK quorrix_windows LABELS window)
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
