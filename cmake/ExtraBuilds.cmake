# Builds of the runtime that live in their own build trees (sanitizers, Windows under
# Wine) but report through this build's CTest, so one `ctest` run gives one summary.
include(ExternalProject)

set(corvane_extra_test_dirs "")

if(CORVANE_ASAN_BUILD)
  ExternalProject_Add(corvane_runtime_asan
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/asan
    CMAKE_ARGS -DCORVANE_APP=OFF -DCORVANE_BENCH=OFF -DCORVANE_SANITIZE=ON
               -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
               -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
  list(APPEND corvane_extra_test_dirs ${CMAKE_BINARY_DIR}/asan)
endif()

include(${PROJECT_SOURCE_DIR}/cmake/WineBuild.cmake)

if(corvane_extra_test_dirs)
  set(extra_file ${CMAKE_BINARY_DIR}/CTestExtraBuilds.cmake)
  set(extra_text "")
  foreach(dir IN LISTS corvane_extra_test_dirs)
    string(APPEND extra_text "subdirs(\"${dir}\")\n")
  endforeach()
  file(WRITE ${extra_file} "${extra_text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${extra_file})
endif()
