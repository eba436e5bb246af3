# What a package installs. The program lives in lib/drivana beside a marker file that tells it
# that it was installed: it then keeps the office's data in an office folder of its own and finds
# the manual, the default templates and drivanatodo.cfg in share/drivana.
include(GNUInstallDirs)

set(DRIVANA_PROGRAM_DIR lib/drivana)
set(DRIVANA_SHARED_DIR ${CMAKE_INSTALL_DATADIR}/drivana)
set(DRIVANA_COMPUTER_OFFICE ${CMAKE_INSTALL_FULL_LOCALSTATEDIR}/lib/drivana/biuro)
set(PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# Paths in the marker are relative to the program, so a package unpacked anywhere finds its files.
file(RELATIVE_PATH DRIVANA_MARKER_SHARED /${DRIVANA_PROGRAM_DIR} /${DRIVANA_SHARED_DIR})
configure_file(${PACKAGING}/installed.ini.in ${PACKAGING_OUT}/drivana-installed.ini @ONLY)
configure_file(${PACKAGING}/software.welkor.Drivana.metainfo.xml.in
               ${PACKAGING_OUT}/software.welkor.Drivana.metainfo.xml @ONLY)
configure_file(${PACKAGING}/changelog.in ${PACKAGING_OUT}/changelog @ONLY)
file(MAKE_DIRECTORY ${PACKAGING_OUT}/bin)
file(CREATE_LINK ../${DRIVANA_PROGRAM_DIR}/drivana ${PACKAGING_OUT}/bin/drivana SYMBOLIC)

# Debian keeps manual pages and changelogs compressed, reproducibly (no name, no time stamp).
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PACKAGING_OUT}/drivana.1.gz ${PACKAGING_OUT}/changelog.gz
  COMMAND ${GZIP} -9nc ${PACKAGING}/drivana.1 > ${PACKAGING_OUT}/drivana.1.gz
  COMMAND ${GZIP} -9nc ${PACKAGING_OUT}/changelog > ${PACKAGING_OUT}/changelog.gz
  DEPENDS ${PACKAGING}/drivana.1 ${PACKAGING_OUT}/changelog)
add_custom_target(packaging_files ALL DEPENDS ${PACKAGING_OUT}/drivana.1.gz ${PACKAGING_OUT}/changelog.gz)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS drivana RUNTIME DESTINATION ${DRIVANA_PROGRAM_DIR})
install(FILES ${PACKAGING_OUT}/drivana-installed.ini DESTINATION ${DRIVANA_PROGRAM_DIR})
install(FILES ${PACKAGING_OUT}/bin/drivana DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROGRAM_FOLDER}/Pomoc DESTINATION ${DRIVANA_SHARED_DIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/resources/defaults/ DESTINATION ${DRIVANA_SHARED_DIR}/szablony)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/drivanatodo.cfg DESTINATION ${DRIVANA_SHARED_DIR})
install(FILES ${PACKAGING}/software.welkor.Drivana.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_OUT}/software.welkor.Drivana.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGING}/icons/drivana.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PACKAGING}/icons/drivana-${size}.png DESTINATION
          ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME drivana.png)
endforeach()
install(FILES ${PACKAGING_OUT}/drivana.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING}/copyright ${PACKAGING_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/drivana)

# The Debian package (scripts/package.sh). Its dependencies are read from the program by
# dpkg-shlibdeps (among them Qt's GUI library, which holds the platform plugins); what is loaded
# only at run time is named here: Qt's SQLite driver, the server's client library (loaded by the
# program itself for an office on a server) and the Polish translations of Qt's own dialogs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drivana)
set(CPACK_PACKAGE_VENDOR "Welkor Software")
set(CPACK_PACKAGE_CONTACT "Welkor Software <biuro@welkor.software>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, libpq5, qt6-translations-l10n, adduser")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "desk program of a small car and trailer rental office
Drivana keeps the register of clients, cars and trailers of a small rental
office; rents a vehicle at a rate from the office's price list and prints the
contract from the office's own template; takes it back, settles days,
kilometres, deposit and fees and prints the return protocol; takes later
payments; books vehicles ahead in a weekly calendar; prints reports; and backs
the data up whenever it is closed. The interface is Polish.
.
One desk keeps its data in a database file in the office folder; an office
with several desks works on one PostgreSQL server.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PACKAGING}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
