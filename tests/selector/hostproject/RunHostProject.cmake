# ctest runs this: installs Brelux from the build tree into a temporary prefix, configures and
# builds the host project against it (CMake package and pkg-config file), checks the installed
# library and headers, and runs both host programs.
#   -DBUILD_DIR= -DSOURCE_DIR= -DWORK_DIR= -DGENERATOR= -DCXX= -DCXX_FLAGS= -DLINK_FLAGS=
#   -DHEADERS=<the public headers, ;-separated>
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN}\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
foreach(component runtime development designer)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --component ${component} --prefix ${prefix})
endforeach()

file(GLOB_RECURSE library LIST_DIRECTORIES false ${prefix}/*/libBrelux.so.*.*.*)
file(GLOB_RECURSE pcfile ${prefix}/*/brelux.pc)
if(NOT library OR NOT pcfile)
  message(FATAL_ERROR "libBrelux.so or brelux.pc not installed under ${prefix}")
endif()
run(readelf -d ${library})
if(NOT output MATCHES "SONAME\\)[^\n]*libBrelux\\.so\\.1\\]")
  message(FATAL_ERROR "no soname libBrelux.so.1:\n${output}")
endif()
# The designer plugin lies inside the prefix too, and finds the library there by its run path.
file(GLOB_RECURSE plugin ${prefix}/libbrelux_designer.so)
if(NOT plugin)
  message(FATAL_ERROR "the designer component installed no plugin under ${prefix}")
endif()
run(readelf -d ${plugin})
if(NOT output MATCHES "RUNPATH\\)[^\n]*\\[\\$ORIGIN/([^]:]*)\\]")
  message(FATAL_ERROR "the plugin's run path is not relative to it:\n${output}")
endif()
get_filename_component(plugin_dir ${plugin} DIRECTORY)
if(NOT EXISTS ${plugin_dir}/${CMAKE_MATCH_1}/libBrelux.so.1)
  message(FATAL_ERROR "the plugin's run path ${CMAKE_MATCH_1} does not lead to libBrelux.so.1")
endif()

# The public headers are installed, and only they.
file(GLOB_RECURSE installed RELATIVE ${prefix}/include/brelux ${prefix}/include/brelux/*)
set(expected ${HEADERS} brelux/version.h)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed headers: ${installed}\nthe public ones: ${expected}")
endif()

get_filename_component(pcdir ${pcfile} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
run(pkg-config --cflags --libs brelux)
if(NOT output MATCHES "-lBrelux" OR NOT output MATCHES "include/brelux")
  message(FATAL_ERROR "pkg-config brelux gives: ${output}")
endif()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
set(ENV{QT_QPA_PLATFORM} offscreen)
foreach(program brelux_host brelux_host_pc)
  run(${WORK_DIR}/build/${program})
  message(STATUS "${program}:\n${output}")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
