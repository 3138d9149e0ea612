# ctest runs this: the dynamic symbols of libBrelux.so are the public headers' classes and
# functions, and nothing of the tests, the benchmarks or the launcher.
#   -DLIBRARY=<libBrelux.so> -DSOURCE_DIR=<source root> -DHEADERS=<public headers, ;-separated>
cmake_minimum_required(VERSION 3.25)

# What the public headers mark for export: classes, and functions by their name.
set(public "")
foreach(header IN LISTS HEADERS)
  if(IS_ABSOLUTE "${header}")
    file(READ "${header}" text)
  else()
    file(READ "${SOURCE_DIR}/${header}" text)
  endif()
  string(REGEX MATCHALL "class (BRELUX|PLATFORM|COMMON)_EXPORT [A-Za-z_0-9]+" classes "${text}")
  string(REGEX MATCHALL "(BRELUX|PLATFORM|COMMON)_EXPORT [^(;{}]*[ *&][A-Za-z_0-9]+\\(" functions
         "${text}")
  foreach(declaration IN LISTS classes functions)
    string(REGEX REPLACE "^.*[ *&]([A-Za-z_0-9]+)\\(?$" "\\1" name "${declaration}")
    list(APPEND public ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES public)
if(NOT "ZiredBrelux" IN_LIST public OR NOT "Connection" IN_LIST public OR
   NOT "Session" IN_LIST public)
  message(FATAL_ERROR "the public headers' declarations were not found: ${public}")
endif()

execute_process(COMMAND nm -DC --defined-only ${LIBRARY} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm ${LIBRARY}: ${output}")
endif()
string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")

# Names that must never be seen: test and benchmark stand-ins, the launcher's widgets and code,
# and the library's insides that tests reach through private headers.
set(forbidden ScriptedUiService QuitWhenPainted quitWhenFirstPainted ButtonBar ClickableLabel
    "qv::" testing benchmark resetShared drawnFilterPicture drawnKeyPicture ZiredBreluxPrivate)
set(failures "")
set(seen 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-f]+ ([A-Za-z]) (.*)$")
    continue()
  endif()
  set(kind ${CMAKE_MATCH_1})
  set(symbol "${CMAKE_MATCH_2}")
  foreach(name IN LISTS forbidden)
    string(FIND "${symbol}" "${name}" at)
    if(NOT at EQUAL -1)
      string(APPEND failures "  a test, benchmark, launcher or private symbol: ${symbol}\n")
    endif()
  endforeach()
  if(symbol MATCHES "(brelux|platform|suite)(::[a-z]+)*::([A-Za-z_0-9]+)")
    math(EXPR seen "${seen} + 1")
    if(NOT CMAKE_MATCH_3 IN_LIST public)
      string(APPEND failures "  exported, not declared in a public header: ${symbol}\n")
    endif()
  elseif(kind MATCHES "^[TDBR]$" AND NOT symbol MATCHES "^(_edata|_end|__bss_start|_init|_fini)$"
         AND NOT symbol MATCHES "^__odr_asan")
    # Weak symbols are Qt's and the standard library's inline code; a strong one is ours.
    string(APPEND failures "  exported, not the library's: ${symbol}\n")
  endif()
endforeach()
if(seen EQUAL 0)
  message(FATAL_ERROR "no symbol of the library in ${LIBRARY}:\n${output}")
endif()
if(failures)
  message(FATAL_ERROR "libBrelux.so exports what it should not:\n${failures}")
endif()
message(STATUS "${seen} symbols of the public headers, nothing else of ours")
