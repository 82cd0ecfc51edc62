# Project-wide compile settings and the helpers every module uses.

add_library(lanehop_options INTERFACE)
target_compile_options(lanehop_options INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(LANEHOP_WERROR)
  target_compile_options(lanehop_options INTERFACE -Werror)
endif()
if(LANEHOP_SANITIZE)
  target_compile_options(lanehop_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(lanehop_options INTERFACE -fsanitize=address,undefined)
  # The coroutine frame pool would hide use-after-free from the sanitizer.
  target_compile_definitions(lanehop_options INTERFACE LANEHOP_NO_FRAME_POOL=1)
endif()
if(LANEHOP_FUZZ)
  # Coverage feedback for libFuzzer in every library; the harnesses link the fuzzer itself.
  # clang 14 cannot emit UBSan's function-type check together with the coverage
  # sections in a coroutine ("Cannot represent a difference across sections").
  target_compile_options(lanehop_options INTERFACE -fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()
target_compile_definitions(lanehop_options INTERFACE GLM_FORCE_XYZW_ONLY=1)

# lanehop_module(NAME [DEPS ...] [PRIVATE_DEPS ...]): a static library of every
# .cpp in the calling folder, with the repository root as include root.
function(lanehop_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC lanehop_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
