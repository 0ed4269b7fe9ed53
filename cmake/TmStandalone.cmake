# The shared libraries the programs load (libdunstat.so, liblang.so) stand
# alone: nothing of the programs is linked or included into them.
#
# tm_add_standalone_test(NAME test TARGET library)
# Once every target is defined, writes what TARGET links, directly or
# through other targets, with their directories and sources; the test then
# checks that list (tests/libs/check_standalone.cmake), the headers its
# sources include, and the NEEDED entries of the built library.

# The closure of target's LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES.
function(tm_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current})
      continue()
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(items ${current} ${property})
      foreach(item IN LISTS items)
        if(item MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
          set(item ${CMAKE_MATCH_1})
        endif()
        # Markers of calls from other directories, and the property's absence.
        if(item MATCHES "^::@" OR item MATCHES "-NOTFOUND$" OR item IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${item})
        list(APPEND queue ${item})
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The absolute paths of a target's own source files.
function(tm_target_sources target out)
  set(paths)
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(directory ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "^\\$<")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${directory} OUTPUT_VARIABLE path)
        list(APPEND paths ${path})
      endif()
    endforeach()
  endif()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

function(tm_write_link_closure target file)
  tm_link_closure(${target} dependencies)
  tm_target_sources(${target} sources)
  set(directories)
  foreach(dependency IN LISTS dependencies)
    if(TARGET ${dependency})
      get_target_property(directory ${dependency} SOURCE_DIR)
      list(APPEND directories "${dependency}=${directory}")
      tm_target_sources(${dependency} more)
      list(APPEND sources ${more})
    endif()
  endforeach()
  file(WRITE ${file} "set(DEPENDENCIES \"${dependencies}\")\n"
                     "set(DEPENDENCY_DIRECTORIES \"${directories}\")\n"
                     "set(SOURCES \"${sources}\")\n")
endfunction()

function(tm_add_standalone_test)
  cmake_parse_arguments(S "" "NAME;TARGET" "" ${ARGN})
  set(closure ${CMAKE_CURRENT_BINARY_DIR}/${S_TARGET}_closure.cmake)
  # A deferred call expands its arguments when it runs: pass them as text.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
    CALL tm_write_link_closure [[${S_TARGET}]] [[${closure}]])")
  add_test(NAME ${S_NAME}
    COMMAND ${CMAKE_COMMAND} -DCLOSURE=${closure} -DLIBRARY=$<TARGET_FILE:${S_TARGET}>
            -DREADELF=${CMAKE_READELF} -DPROJECT_DIR=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/tests/libs/check_standalone.cmake)
endfunction()
