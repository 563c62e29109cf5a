# Installs what a host links: every layer's static library and headers and
# the CMake package that finds them, find_package(ZELMonitor), in the
# "development" component. The program, its texts and help install in the
# default "runtime" component from their own folders. Include this after
# every layer has been added.
include(CMakePackageConfigHelpers)

set(ZEL_INSTALL_HEADERS ${CMAKE_INSTALL_INCLUDEDIR}/zelmonitor)
set(ZEL_INSTALL_CMAKE ${CMAKE_INSTALL_LIBDIR}/cmake/ZELMonitor)

# The host's include set: folders whose contents install as they are below
# include/zelmonitor (a folder holding zel/monitor.h gives
# #include "zel/monitor.h"), beside the layers' own headers.
set(ZEL_PUBLIC_INCLUDE_SETS)
if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/include)
  list(APPEND ZEL_PUBLIC_INCLUDE_SETS ${CMAKE_SOURCE_DIR}/include)
endif()

get_property(layers GLOBAL PROPERTY ZEL_LAYERS)
set(layer_targets)
foreach(layer IN LISTS layers)
  string(REPLACE ":" ";" layer ${layer})
  list(GET layer 0 target)
  list(GET layer 1 folder)
  list(APPEND layer_targets ${target})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder}/ DESTINATION ${ZEL_INSTALL_HEADERS}/${folder}
    COMPONENT development FILES_MATCHING PATTERN "*.h")
endforeach()
foreach(folder IN LISTS ZEL_PUBLIC_INCLUDE_SETS)
  install(DIRECTORY ${folder}/ DESTINATION ${ZEL_INSTALL_HEADERS} COMPONENT development)
endforeach()

# The libraries are static: each one's link dependencies travel with it, so
# the export holds every layer, and the package config finds their packages.
install(TARGETS ${layer_targets} EXPORT ZELMonitorTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# cmake --install --strip (and the packages) strip only programs and shared
# libraries; the archives lose their debug information here.
set(archives)
foreach(target IN LISTS layer_targets)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    list(APPEND archives "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${target}>")
  endif()
endforeach()
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug ${archives} COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT development)
install(EXPORT ZELMonitorTargets NAMESPACE ZELMonitor:: DESTINATION ${ZEL_INSTALL_CMAKE} COMPONENT development)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZELMonitorConfig.cmake.in
  ${CMAKE_BINARY_DIR}/ZELMonitorConfig.cmake INSTALL_DESTINATION ${ZEL_INSTALL_CMAKE})
# Until 1.0 a minor version may change the interfaces.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ZELMonitorConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ZELMonitorConfig.cmake ${CMAKE_BINARY_DIR}/ZELMonitorConfigVersion.cmake
  DESTINATION ${ZEL_INSTALL_CMAKE} COMPONENT development)
