# The Debian package: `cpack -G DEB` in a built tree makes
# cirrodex_<version>_<arch>.deb from the install rules (docs/PACKAGING.md).
include(GNUInstallDirs)

# Debian's documentation files: the copyright and the changelog, compressed
# the way Debian's tools do it (gzip -9n: no name or time inside, so the
# same input gives the same bytes).
set(cirrodex_docdir ${CMAKE_INSTALL_DATADIR}/doc/cirrodex)
configure_file(${PROJECT_SOURCE_DIR}/resources/package/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
  COMMAND ${GZIP} -9nf -k ${CMAKE_BINARY_DIR}/package/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(cirrodex_package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/package/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
  DESTINATION ${cirrodex_docdir})

set(CPACK_PACKAGE_NAME cirrodex)
set(CPACK_PACKAGE_VENDOR Velmoraworks)
set(CPACK_PACKAGE_CONTACT "Velmoraworks <support@velmoraworks.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop weather: current conditions, forecasts and weather images")
# The summary above is the synopsis line; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Cirrodex shows the current weather of a place in a small skinned window
and in the notification area: temperature, humidity, pressure, wind,
visibility, dew point, sun and moon times. Its own conditions service,
cirrodex-service, reads the latest public NOAA observation of the place's
weather station; no account or key is needed.
.
Around the window: preset locations and a tree of places of the world,
the National Weather Service's forecasts and warnings cut to a county,
radar and satellite images (also as the desktop wallpaper), a log with
daily charts, a temperature alarm and moon and sun data.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.velmoraworks.com")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies from the programs themselves; then what they read at
# run time: the time zones and CA certificates of cirrodex-service, the
# faces the skins' Windows typefaces map to. Sound goes through the
# PulseAudio (or PipeWire) plug-in of libcanberra, and links open in the
# desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata, ca-certificates, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The install makes its folders with the builder's umask (mkdir's mode is
# masked); the package's folders are 0755 whatever it is.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageFolders.cmake)
# The build keeps debugging information; the package does not.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
