# The Debian package of the suite: the program folder as /usr/lib/kalvix,
# the kalvix command, the menu and autostart entries, the icon, the run
# file type and the loggers' udev rules. Made by scripts/package.sh
# (cpack -G DEB) from a built and tested tree; the normal build does not
# make it.
set(KALVIX_PACKAGE_DIR ${CMAKE_CURRENT_LIST_DIR})
install(DIRECTORY ${PROJECT_BINARY_DIR}/program/ DESTINATION lib/kalvix USE_SOURCE_PERMISSIONS
  PATTERN "*.registration" EXCLUDE PATTERN "*.log" EXCLUDE PATTERN "logFile*.txt" EXCLUDE
  PATTERN "OutputFile.txt" EXCLUDE PATTERN "Vantrel.ini" EXCLUDE PATTERN "NetVantrel.ini" EXCLUDE
  # Without the build tree's marker the installed program keeps the user's
  # settings and files in the user's folders.
  PATTERN ".kalvix-build" EXCLUDE PATTERN "Methods" EXCLUDE PATTERN "TelemetryOutput.txt" EXCLUDE
  PATTERN "Components.txt" EXCLUDE
  # Libraries and plug-ins are loaded, not run.
  PATTERN "*.so" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The programs and libraries of the package without their symbols, as
# Debian ships them (the build keeps its own).
install(CODE [[
  file(GLOB_RECURSE kalvix_installed LIST_DIRECTORIES false "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/kalvix/*")
  foreach(file ${kalvix_installed})
    if(IS_SYMLINK "${file}")
      continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
      continue()
    endif()
    set(strip_flags --remove-section=.comment --remove-section=.note)
    if(file MATCHES "\\.so$")
      list(APPEND strip_flags --strip-unneeded)
    endif()
    execute_process(COMMAND strip ${strip_flags} "${file}" RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
      message(FATAL_ERROR "cannot strip ${file}")
    endif()
  endforeach()
]])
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
# The launcher opens a user's first start on the sample run of the
# installation's industry, which this script names.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/industry_sample.sh DESTINATION lib/kalvix RENAME industry-sample)
# The package's documents: its copyright, its changelog and the command's
# manual page (both compressed as Debian keeps them).
configure_file(${KALVIX_PACKAGE_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${KALVIX_PACKAGE_DIR}/kalvix.1 ${PROJECT_BINARY_DIR}/packaging/kalvix.1 @ONLY)
foreach(document changelog kalvix.1)
  execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/packaging/${document})
endforeach()
install(FILES ${KALVIX_PACKAGE_DIR}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DESTINATION share/doc/kalvix)
install(FILES ${PROJECT_BINARY_DIR}/packaging/kalvix.1.gz DESTINATION share/man/man1)
install(FILES ${PROJECT_BINARY_DIR}/packaging/kalvix.metainfo.xml DESTINATION share/metainfo)
install(FILES ${KALVIX_PACKAGE_DIR}/lintian-overrides DESTINATION share/lintian/overrides RENAME kalvix)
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
set(CPACK_PACKAGE_DESCRIPTION "Kalvix programs the data loggers that travel through ovens, furnaces,
kilns and food processes, downloads their runs, analyses them against limits
and shows them as graphs, grids and reports; it follows live loggers and
publishes their values over OPC UA. The package holds the main program, the
technicians' communications program, the device manager that notices
plugged-in loggers, the Bluetooth server with its plug-ins and the udev rules
that give the loggers and their USB-serial cables to the user at the seat;
other serial ports need membership of the dialout group (see kalvix(1)).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# gzip: Debian's archive (and lintian) take no zstd-packed package yet.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/program ${PROJECT_BINARY_DIR}/program/plugins)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bluez")
# The autostart entry in /etc is the administrator's to change: a conffile.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${KALVIX_PACKAGE_DIR}/postinst ${KALVIX_PACKAGE_DIR}/postrm
  ${KALVIX_PACKAGE_DIR}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
