# Debian packages made by CPack from the install rules (./dev package):
# zelmonitor holds the program with its texts and help, zelmonitor-dev the
# static libraries, headers and CMake package for hosts that link the
# components in process.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelmonitor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's description begins with its own summary line, so no
# package-wide summary is set (CPack would put it first in both).
# Description lines stay below 80 columns, as Debian asks.
set(ZEL_PACKAGE_ABOUT
  "ZELMonitor shows a running inspection as a slide show of the part, every\nmeasured value coloured by its tolerance status, files finished runs into\na history and averages the last runs.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

set(ZEL_PACKAGE_MAINTAINER "ZELMonitor maintainers <zelmonitor@localhost>" CACHE STRING
  "Maintainer field of the Debian packages")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZEL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME zelmonitor)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION science)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "live inspection display for coordinate-measuring machines
${ZEL_PACKAGE_ABOUT}\n.\nThis package holds the zelmon program (scenarios, slide rendering,\nsettings, the components served to hosts out of process) with the\ncomponents' texts and help.")
# dpkg-shlibdeps names the libraries zelmon links (Qt, SQLite, CUPS through
# Qt Print Support ...); what is loaded at run time it cannot see: the Qt
# platform plugins, and the fonts metric-compatible with the slide shows'.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, fonts-dejavu-core")
# Help opens in a CHM viewer, else its pages in the browser.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "xchm | kchmviewer, xdg-utils")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME zelmonitor-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "ZELMonitor components for hosts linking them in process
${ZEL_PACKAGE_ABOUT}\n.\nThis package holds the static libraries, their headers and the CMake\npackage: find_package(ZELMonitor) gives ZELMonitor::components.")
# What find_package(ZELMonitor) finds in turn, and the texts beside the program.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "zelmonitor (= ${PROJECT_VERSION}), qt6-base-dev, libsqlite3-dev, libxcb1-dev, libmosquitto-dev, nlohmann-json3-dev, pkg-config")

include(CPack)
