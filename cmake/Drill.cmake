# drill_module(<name> SOURCES ... [PUBLIC libs...] [PRIVATE libs...])
# One static library per module; headers are included from the repository root
# ("engine/core/Log.h", "game/save/UserSaveModel.h").
function(drill_module name)
  cmake_parse_arguments(M "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_PUBLIC} PRIVATE ${M_PRIVATE})
  if(DRILL_DEVELOPMENT_BUILD)
    target_compile_definitions(${name} PUBLIC DRILL_DEVELOPMENT_BUILD=1)
  endif()
endfunction()

# drill_test(<name> SOURCES ... LIBS ...): one GoogleTest executable, its cases
# registered with CTest one by one.
function(drill_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} drill_test_main)
  target_compile_definitions(${name} PRIVATE
    DRILL_CONTENT_DIR="${DRILL_CONTENT_DIR}"
    DRILL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # Every case runs through run-test.sh: it sets the offscreen video driver and
  # two rasteriser threads (a list passed through gtest_discover_tests'
  # PROPERTIES keeps only its first item), and retries a passed case (at most twice) when
  # LeakSanitizer's own tracer crashed during the exit scan (see the script).
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/tests/support/run-test.sh")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
