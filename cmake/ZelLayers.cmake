# Each layer shows its dependants only its own headers. Sources include
# headers as "layer/Header.h"; instead of putting all of src/ on the include
# path, every layer gets a folder of its own in the build tree holding one
# link, layer -> src/layer, and only that folder is on its include path. An
# include of a layer a target does not link to fails to compile.
#
# zel_layer(TARGET FOLDER [INTERFACE])
function(zel_layer target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  if(ARGV2 STREQUAL "INTERFACE")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
