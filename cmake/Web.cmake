# The browser build (cmake --preset web, under emscripten): the libraries come
# from build/web-deps/prefix, built there by scripts/web-setup.sh from Debian's
# source packages, under the names the desktop build finds them by. WebGL 2
# stands in for libepoxy's OpenGL.
set(LANEHOP_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where scripts/web-setup.sh installed the browser build's libraries")
if(NOT EXISTS "${LANEHOP_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build's libraries are missing: run scripts/web-setup.sh first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${LANEHOP_WEB_DEPS}")
find_package(fmt REQUIRED)
find_package(SQLiteCpp REQUIRED)

function(lanehop_web_library name)  # NAME [LIBRARIES...]: the include folder, and libraries of the prefix
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${LANEHOP_WEB_DEPS}/include")
  foreach(lib ${ARGN})
    target_link_libraries(${name} INTERFACE "${LANEHOP_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
endfunction()
lanehop_web_library(glm::glm)
lanehop_web_library(nlohmann_json::nlohmann_json)
lanehop_web_library(CLI11::CLI11)
lanehop_web_library(SDL2::SDL2 SDL2)
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${LANEHOP_WEB_DEPS}/include/SDL2")
lanehop_web_library(PkgConfig::BULLET BulletDynamics BulletCollision LinearMath)
set_property(TARGET PkgConfig::BULLET APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${LANEHOP_WEB_DEPS}/include/bullet")
lanehop_web_library(PkgConfig::STB stb)
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${LANEHOP_WEB_DEPS}/include/stb")
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
# The online provider compiles (a header-only HTTP client; Threads::Threads comes
# with SQLiteCpp) but a page never starts it: it has no threads and no sockets
# (see GameServices::UseOnline).
lanehop_web_library(PkgConfig::HTTPLIB)

# Exceptions (the save loaders and SQLiteCpp throw) in every library, and the
# same float code as the desktop: no fused multiply-adds.
target_compile_options(lanehop_options INTERFACE -fexceptions -ffp-contract=off)
# clang 14 warns at every coroutine that libc++ 13 has them only as experimental
# (engine/core/Compat.h), and at the $0 of every EM_ASM block.
target_compile_options(lanehop_options INTERFACE -Wno-deprecated-experimental-coroutine
  -Wno-dollar-in-identifier-extension)
target_link_options(lanehop_options INTERFACE -fexceptions)
