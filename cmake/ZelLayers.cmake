# Each layer shows its dependants only its own headers. Sources include
# headers as "layer/Header.h"; instead of putting all of src/ on the include
# path, every layer gets a folder of its own in the build tree holding one
# link, layer -> src/layer, and only that folder is on its include path. An
# include of a layer a target does not link to fails to compile.
#
# An installed tree keeps the same include form with every layer's headers
# under include/zelmonitor/<layer>/; the target is exported as
# ZELMonitor::<layer>, and the same name works inside this build, so a host
# project links the same way whether it is built here or against the package.
#
# zel_layer(TARGET FOLDER [INTERFACE])
function(zel_layer target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(includes $<BUILD_INTERFACE:${root}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/zelmonitor>)
  if(ARGV2 STREQUAL "INTERFACE")
    target_include_directories(${target} INTERFACE ${includes})
  else()
    target_include_directories(${target} PUBLIC ${includes})
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${folder})
  add_library(ZELMonitor::${folder} ALIAS ${target})
  set_property(GLOBAL APPEND PROPERTY ZEL_LAYERS ${target}:${folder})
endfunction()
