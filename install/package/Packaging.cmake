# The Debian package of the suite: the program folder as /usr/lib/kalvix,
# the kalvix command, the menu and autostart entries, the icon, the run
# file type and the loggers' udev rules. Made by scripts/package.sh
# (cpack -G DEB) from a built and tested tree; the normal build does not
# make it.
set(KALVIX_PACKAGE_DIR ${CMAKE_CURRENT_LIST_DIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/program/ DESTINATION lib/kalvix USE_SOURCE_PERMISSIONS
  PATTERN "*.registration" EXCLUDE PATTERN "*.log" EXCLUDE PATTERN "logFile*.txt" EXCLUDE
  PATTERN "OutputFile.txt" EXCLUDE PATTERN "Vantrel.ini" EXCLUDE PATTERN "NetVantrel.ini" EXCLUDE)
# The shipped options name the installed folders (the build tree's copy
# names the build's and may hold a developer's settings).
set(KALVIX_PROGRAM_DIR /usr/lib/kalvix)
set(KALVIX_INI_FOLDER_PREFIX /usr/lib/kalvix/)
configure_file(${PROJECT_SOURCE_DIR}/kalvix/app/program/Vantrel.ini.in ${PROJECT_BINARY_DIR}/packaging/Vantrel.ini @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/kalvix/app/program/Vantrel.ini.in ${PROJECT_BINARY_DIR}/packaging/NetVantrel.ini
  @ONLY)
unset(KALVIX_PROGRAM_DIR)
unset(KALVIX_INI_FOLDER_PREFIX)
install(FILES ${PROJECT_BINARY_DIR}/packaging/Vantrel.ini ${PROJECT_BINARY_DIR}/packaging/NetVantrel.ini
  DESTINATION lib/kalvix)
install(PROGRAMS ${KALVIX_PACKAGE_DIR}/kalvix.sh DESTINATION bin RENAME kalvix)
install(FILES ${KALVIX_PACKAGE_DIR}/kalvix.desktop DESTINATION share/applications)
install(FILES ${KALVIX_PACKAGE_DIR}/kalvix-device-manager.desktop DESTINATION /etc/xdg/autostart)
install(FILES ${KALVIX_PACKAGE_DIR}/kalvix.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${KALVIX_PACKAGE_DIR}/kalvix-mime.xml DESTINATION share/mime/packages RENAME kalvix.xml)
install(FILES ${PROJECT_BINARY_DIR}/packaging/60-kalvix-loggers.rules DESTINATION /lib/udev/rules.d)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvix)
set(CPACK_PACKAGE_VENDOR "Vantrel")
set(CPACK_PACKAGE_CONTACT "Vantrel service <service@vantrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Thermal profiling suite: logger downloads, analysis and service tools")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# zstd packs the package in two thirds of gzip's time (dpkg reads it since Debian 12).
set(CPACK_DEBIAN_COMPRESSION_TYPE zstd)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/program ${PROJECT_BINARY_DIR}/program/plugins)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bluez")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${KALVIX_PACKAGE_DIR}/postinst ${KALVIX_PACKAGE_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
