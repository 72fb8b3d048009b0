# The runtime and its Qt-free tests cross-built for Windows with mingw-w64 and run under
# Wine, so every line of Win32 code is compiled and exercised. The tests join this build's
# CTest run with the "wine." prefix.
if(CORVANE_WINE_BUILD)
  # Debian's 64-bit loader directly: its "wine" wrapper warns about a missing wine32.
  find_program(CORVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
  set(corvane_wine_dir ${CMAKE_BINARY_DIR}/wine)
  set(corvane_wine_run ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh ${corvane_wine_dir}/prefix ${CORVANE_WINE})
  ExternalProject_Add(corvane_runtime_wine
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${corvane_wine_dir}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
               -DCORVANE_APP=OFF -DCORVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
    # Every test, and the listing of tests, runs through the wrapper with a prefix that
    # lives in the build folder and is rebuilt when deleted.
    CMAKE_CACHE_ARGS
      "-DCMAKE_CROSSCOMPILING_EMULATOR:STRING=${corvane_wine_run}"
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
  ExternalProject_Add_Step(corvane_runtime_wine prefix
    COMMENT "Preparing the Wine prefix"
    COMMAND ${corvane_wine_run}
    DEPENDEES build
    DEPENDERS install
    ALWAYS ON)
  list(APPEND corvane_extra_test_dirs ${corvane_wine_dir})
endif()
