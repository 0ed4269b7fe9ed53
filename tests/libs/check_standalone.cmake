# Fails when a shared library the programs load depends on the programs:
# - a target it links (directly or not) lies in the programs' layers
#   (domain/, app/, gui/, storage/, cli/), is one of the counter's platform
#   adapters, or is Qt;
# - a file of its sources includes, directly or through the project's own
#   headers, a header of those layers;
# - the built file needs a shared library other than the system's C and
#   C++ runtime.
# CLOSURE is written at configure time by tm_add_standalone_test.
cmake_minimum_required(VERSION 3.25)
include(${CLOSURE})
set(in_program_layer "^(domain|app|gui|storage|cli)(/|$)")
set(program_targets tm_platform_linux tm_fakes)
set(problems)

foreach(dependency IN LISTS DEPENDENCIES)
  if(dependency IN_LIST program_targets OR dependency MATCHES "^Qt[0-9]*::")
    list(APPEND problems "links ${dependency}")
  endif()
endforeach()
foreach(entry IN LISTS DEPENDENCY_DIRECTORIES)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 dependency)
  list(GET pair 1 directory)
  file(RELATIVE_PATH relative ${PROJECT_DIR} ${directory})
  if(relative MATCHES "${in_program_layer}")
    list(APPEND problems "links ${dependency} of ${relative}/")
  endif()
endforeach()

# Follows the project's quoted includes ("dir/file.h", from the project root
# or next to the including file).
set(queue ${SOURCES})
set(seen ${SOURCES})
while(queue)
  list(POP_FRONT queue file)
  if(NOT EXISTS ${file})
    continue()
  endif()
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(here ${file} DIRECTORY)
  file(RELATIVE_PATH from ${PROJECT_DIR} ${file})
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    # Reported where the library's own files reach into the programs.
    if(header MATCHES "${in_program_layer}" AND NOT from MATCHES "${in_program_layer}")
      list(APPEND problems "${from} includes ${header}")
    endif()
    foreach(candidate ${PROJECT_DIR}/${header} ${here}/${header})
      if(EXISTS ${candidate} AND NOT candidate IN_LIST seen)
        list(APPEND seen ${candidate})
        list(APPEND queue ${candidate})
      endif()
    endforeach()
  endforeach()
endwhile()

execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
set(system_runtime "^(libc|libm|libdl|libpthread|librt|libstdc\\+\\+|libgcc_s|ld-linux[^.]*|libasan|libubsan|liblsan)\\.so")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE "^Shared library: \\[(.*)\\]$" "\\1" name "${entry}")
  if(NOT name MATCHES "${system_runtime}")
    list(APPEND problems "needs ${name}")
  endif()
endforeach()

list(REMOVE_DUPLICATES problems)
if(problems)
  list(JOIN problems "\n  " listed)
  message(FATAL_ERROR "${LIBRARY} depends on the programs:\n  ${listed}")
endif()
list(LENGTH DEPENDENCIES count)
message(STATUS "${LIBRARY} stands alone (${count} link dependencies, NEEDED: ${needed})")
