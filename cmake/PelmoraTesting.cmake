# pelmora_add_test(NAME SOURCES a.cpp b.cpp [LIBS x y] [TIMEOUT s] [LABELS l])
# One QtTest executable, registered with CTest, run offscreen.
function(pelmora_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE pelmora_app pelmora_test_support Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PELMORA_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots"
    LABELS "${T_LABELS}")
endfunction()
