# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# so a new executable, test group or benchmark needs no edit outside its folder.
function(gw_add_all_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

include(GoogleTest)
# gw_add_test(NAME src...): a GoogleTest executable linked with the game core.
# Tests run with the source tree's assets and a scratch folder of their own.
function(gw_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE gravewick_game GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE GW_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GW_ASSETS=${CMAKE_SOURCE_DIR}/assets")
endfunction()
