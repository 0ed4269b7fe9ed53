# A Debian package of everything the install rules put under the prefix:
#   cpack -G DEB        (from the build tree, after building)
# The package installs under /usr; its dependencies come from the libraries
# the programs link (dpkg-shlibdeps).
include(GNUInstallDirs)

set(TM_PACKAGE_MAINTAINER "Tarimetar developers <tarimetar@users.noreply.codeberg.org>"
    CACHE STRING "The Maintainer field of the Debian package")

# Debian's documentation files: the copyright notice and, for a native
# package, a changelog (compressed).
set(tm_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tarimetar)
string(TIMESTAMP tm_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${CMAKE_BINARY_DIR}/package/changelog
     "tarimetar (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * Release ${PROJECT_VERSION}.\n\n"
     " -- ${TM_PACKAGE_MAINTAINER}  ${tm_changelog_date}\n")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
  COMMAND ${TM_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/package/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog
  VERBATIM)
add_custom_target(tm_package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz ${PROJECT_SOURCE_DIR}/data/copyright
        DESTINATION ${tm_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarimetar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private libraries in /usr/lib/tarimetar are found through $ORIGIN.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ppp")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "counts what time-charged dial-up connections cost")
# The long description's lines; cpack indents them under the summary.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tarimetar meters what a dial-up (PPP) connection costs while it lasts.\n"
  "Operators charge such calls in impulses: a new impulse begins every so\n"
  "many seconds and each begun impulse costs its full price, by the hour and\n"
  "the connection type. The counter notices pppd links, counts impulses and\n"
  "cost once a second and logs every connection. The statistics viewer shows\n"
  "the log as charts and tables, and tarimetar-cli computes charges and\n"
  "reports from the command line.")
include(CPack)
