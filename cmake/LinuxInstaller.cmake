# The Linux installer: `cmake --build <dir> --target corvane-installer` packs the built program
# into installer/Corvane-Setup-<version>.run, a self-extracting script that installs for the
# current user (tools/installer/setup_header.sh says what it does). Not part of the default
# build: packing takes a while and only releases and the installer test need it.
if(NOT CORVANE_APP OR NOT UNIX OR APPLE OR CMAKE_CROSSCOMPILING)
  return()
endif()

set(CORVANE_QT_PLUGINS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}" CACHE INTERNAL "Qt's plugin folder")
set(CORVANE_QT_TRANSLATIONS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}" CACHE INTERNAL
    "Qt's translations folder")
set(CORVANE_INSTALLER_FILE "${CMAKE_BINARY_DIR}/installer/Corvane-Setup-${PROJECT_VERSION}.run" CACHE INTERNAL
    "The Linux installer that the corvane-installer target writes")

add_custom_command(
  OUTPUT ${CORVANE_INSTALLER_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/installer
  COMMAND sh ${PROJECT_SOURCE_DIR}/tools/installer/make_run.sh
          $<TARGET_FILE:corvane> ${PROJECT_SOURCE_DIR}/assets/images ${CMAKE_BINARY_DIR}/bin/prepared
          ${PROJECT_SOURCE_DIR}/assets/images/common/sim_logo.png
          ${CORVANE_QT_PLUGINS} ${CORVANE_QT_TRANSLATIONS} ${PROJECT_VERSION} ${CORVANE_INSTALLER_FILE}
  DEPENDS corvane corvane_prepared_pictures ${PROJECT_SOURCE_DIR}/tools/installer/make_run.sh ${PROJECT_SOURCE_DIR}/tools/installer/setup_header.sh
  COMMENT "Packing Corvane-Setup-${PROJECT_VERSION}.run"
  VERBATIM)
add_custom_target(corvane-installer DEPENDS ${CORVANE_INSTALLER_FILE})
