# One step of the installed-tree test, run with cmake -P:
#   STEP=prefix    installs the build into WORK_DIR/prefix and checks what landed
#   STEP=zelmon    runs the installed zelmon: texts in several languages, a slide
#   STEP=cpp_host  builds examples/hosts/cpp against the installed CMake package
#                  and plays its run
#   STEP=cleanup   removes WORK_DIR
# Also given: BUILD_DIR, SOURCE_DIR, the install folders (BINDIR, LIBDIR,
# INCLUDEDIR, DATADIR), GENERATOR, CXX_COMPILER, CXX_LAUNCHER and SANITIZE
# (the build uses the sanitizers).
cmake_minimum_required(VERSION 3.25)

set(prefix ${WORK_DIR}/prefix)
set(installed_zelmon ${prefix}/${BINDIR}/zelmon)

# Runs a command; stops the test with its output unless it exits with 0.
# The output is left in <name>_OUT and <name>_ERR.
function(run name)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "0")
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "${command}\nexited with ${code}\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
  set(${name}_OUT "${out}" PARENT_SCOPE)
  set(${name}_ERR "${err}" PARENT_SCOPE)
endfunction()

# Gives the programs run from here a settings store and data folders of their
# own in DIR, away from the user's and from any ZELMON_HOME.
function(use_own_settings dir)
  file(MAKE_DIRECTORY ${dir})
  set(ENV{ZELMON_REGISTRY} ${dir}/registry.db)
  set(ENV{XDG_CONFIG_HOME} ${dir}/config)
  set(ENV{XDG_DATA_HOME} ${dir}/data)
  unset(ENV{ZELMON_HOME})
endfunction()

function(step_prefix)
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR})
  run(install ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
  set(expected
    ${BINDIR}/zelmon
    ${DATADIR}/zelmonitor/ENU30000.txt ${DATADIR}/zelmonitor/DEU31000.txt ${DATADIR}/zelmonitor/ENG30000.txt
    ${DATADIR}/zelmonitor/ENURV.chm ${DATADIR}/zelmonitor/DEURV.chm ${DATADIR}/zelmonitor/ENURV
    ${INCLUDEDIR}/zelmonitor/components/Monitor.h ${INCLUDEDIR}/zelmonitor/hostapi/HostContext.h
    ${LIBDIR}/libzel_components.a ${LIBDIR}/libzel_platform.a
    ${LIBDIR}/cmake/ZELMonitor/ZELMonitorConfig.cmake ${LIBDIR}/cmake/ZELMonitor/ZELMonitorConfigVersion.cmake)
  foreach(file IN LISTS expected)
    if(NOT EXISTS ${prefix}/${file})
      message(FATAL_ERROR "cmake --install left out ${file}")
    endif()
  endforeach()
  # Nothing of the build tree may be needed by what was installed.
  file(GLOB_RECURSE configs ${prefix}/${LIBDIR}/cmake/ZELMonitor/*.cmake)
  foreach(config IN LISTS configs)
    file(READ ${config} text)
    string(FIND "${text}" "${BUILD_DIR}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${config} names the build tree ${BUILD_DIR}")
    endif()
  endforeach()
endfunction()

# The installed program's texts come from the prefix or nowhere.
function(step_zelmon)
  use_own_settings(${WORK_DIR}/zelmon)

  # language | expected text (English and German, and a variant of each)
  set(texts
    "1033|SlideShow: the unknown key FOO was skipped."
    "2057|SlideShow: the unknown key FOO was skipped."
    "1031|SlideShow: Der unbekannte Schlüssel FOO wurde übersprungen."
    "3079|SlideShow: Der unbekannte Schlüssel FOO wurde übersprungen.")
  foreach(row IN LISTS texts)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 language)
    list(GET row 1 expected)
    run(text ${installed_zelmon} strings 30088 SlideShow FOO --language ${language})
    string(STRIP "${text_OUT}" text)
    if(NOT text STREQUAL expected)
      message(FATAL_ERROR "language ${language}: expected '${expected}', the installed zelmon printed '${text}'")
    endif()
  endforeach()

  # A slide with its picture, drawn as the program in the build tree draws it.
  run(drive ${installed_zelmon} reg set "Platform\\Drives" C ${SOURCE_DIR}/examples/cmm)
  set(show ${SOURCE_DIR}/examples/cmm/Programs/FL200/FL200.SLD)
  run(render ${installed_zelmon} show render ${show} -o ${WORK_DIR}/zelmon/installed.png)
  if(render_ERR MATCHES "zelmon: ")
    message(FATAL_ERROR "the installed zelmon warned while rendering:\n${render_ERR}")
  endif()
  run(reference ${BUILD_DIR}/bin/zelmon show render ${show} -o ${WORK_DIR}/zelmon/built.png)
  file(SHA256 ${WORK_DIR}/zelmon/installed.png installed)
  file(SHA256 ${WORK_DIR}/zelmon/built.png built)
  if(NOT installed STREQUAL built)
    message(FATAL_ERROR "the installed zelmon drew the slide differently: compare ${WORK_DIR}/zelmon/installed.png with built.png")
  endif()
endfunction()

function(step_cpp_host)
  set(example ${SOURCE_DIR}/examples/hosts/cpp)
  if(NOT EXISTS ${example}/CMakeLists.txt)
    message("SKIPPED: there is no C++ example host in ${example} yet")
    return()
  endif()
  set(host_build ${WORK_DIR}/cpp_host)
  file(REMOVE_RECURSE ${host_build})
  # Libraries built with the sanitizers need their run-time libraries linked in.
  set(sanitizer_link)
  if(SANITIZE)
    set(sanitizer_link -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined)
  endif()
  # Only the prefix may provide the package: no package registry, no build tree.
  run(configure ${CMAKE_COMMAND} -S ${example} -B ${host_build} -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DCMAKE_CXX_COMPILER_LAUNCHER=${CXX_LAUNCHER} ${sanitizer_link}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  file(STRINGS ${host_build}/CMakeCache.txt found REGEX "^ZELMonitor_DIR:")
  if(NOT found STREQUAL "ZELMonitor_DIR:PATH=${prefix}/${LIBDIR}/cmake/ZELMonitor")
    message(FATAL_ERROR "the example host did not find the installed package: ${found}")
  endif()
  run(build ${CMAKE_COMMAND} --build ${host_build})

  # The host plays its run with the installed texts (it lives outside the
  # prefix's bin/) and files it into a history folder of its own.
  use_own_settings(${WORK_DIR}/cpp_host/run)
  set(ENV{ZELMON_HOME} ${prefix}/${DATADIR}/zelmonitor)
  set(history ${WORK_DIR}/cpp_host/run/history)
  file(MAKE_DIRECTORY ${history})
  run(drive ${installed_zelmon} reg set "Platform\\Drives" C ${SOURCE_DIR}/examples/cmm)
  run(station ${installed_zelmon} reg set ZelStation HistoryDirectory ${history})
  run(monitor ${installed_zelmon} reg set "Monitors\\ZELMonitor" Name FL-200)
  run(host ${host_build}/zelmon-example-host "C:\\Programs\\FL200\\FL200.INI")
  if(NOT EXISTS ${history}/History.log)
    message(FATAL_ERROR "the example host filed no run into ${history}:\n${host_OUT}\n${host_ERR}")
  endif()
endfunction()

if(STEP STREQUAL "prefix")
  step_prefix()
elseif(STEP STREQUAL "zelmon")
  step_zelmon()
elseif(STEP STREQUAL "cpp_host")
  step_cpp_host()
elseif(STEP STREQUAL "cleanup")
  file(REMOVE_RECURSE ${WORK_DIR})
else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
