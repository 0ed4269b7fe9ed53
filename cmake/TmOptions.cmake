# Compiler settings every target of the project links against (tm_options),
# instead of global CMAKE_CXX_FLAGS.
add_library(tm_options INTERFACE)
target_compile_features(tm_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
target_compile_options(tm_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast -Wshadow>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra -Wpedantic>)
if(TM_WERROR)
  target_compile_options(tm_options INTERFACE -Werror)
endif()
target_compile_definitions(tm_options INTERFACE $<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)
# Hardening as Debian builds its packages: checked string and memory calls
# (they need optimisation, so not in Debug) and a read-only relocation table
# bound at start.
target_compile_definitions(tm_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
target_link_options(tm_options INTERFACE LINKER:-z,relro LINKER:-z,now)
if(TM_SANITIZE)
  target_compile_options(tm_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tm_options INTERFACE -fsanitize=address,undefined)
endif()
