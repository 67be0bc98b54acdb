# pelmora_add_test(NAME SOURCES a.cpp b.cpp [LIBS x y] [TIMEOUT s] [LABELS l] [ENVIRONMENT A=1 B=2])
# One QtTest executable, registered with CTest, run offscreen in its own home and runtime folder.
function(pelmora_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE pelmora_app pelmora_test_support Qt6::Test ${T_LIBS})
  pelmora_register_test(${name} ${name} TIMEOUT "${T_TIMEOUT}" LABELS "${T_LABELS}" ENVIRONMENT ${T_ENVIRONMENT})
endfunction()

# pelmora_register_test(TEST_NAME EXECUTABLE [TIMEOUT s] [LABELS l] [ENVIRONMENT A=1 B=2])
# One more CTest run of a test executable, with the same isolation (another environment, say).
function(pelmora_register_test test executable)
  cmake_parse_arguments(T "" "TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  add_test(NAME ${test} COMMAND ${PROJECT_SOURCE_DIR}/cmake/pelmora-isolated-test $<TARGET_FILE:${executable}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${test} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PELMORA_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots;${T_ENVIRONMENT}"
    LABELS "${T_LABELS}")
endfunction()
