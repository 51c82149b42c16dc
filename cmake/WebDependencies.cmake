# The browser build's libraries, in place of the host's packages: SDL2,
# SDL_mixer, Bullet and zlib built for the browser by scripts/web.sh into
# VC_WEB_PREFIX, and the header-only ones copied there from Debian's packages.
set(VC_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the browser libraries")
if(NOT VC_WEB_PREFIX OR NOT EXISTS "${VC_WEB_PREFIX}/include/nlohmann")
  message(FATAL_ERROR "The browser build needs VC_WEB_PREFIX from scripts/web.sh")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${VC_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${VC_WEB_PREFIX}")
set(inc "${VC_WEB_PREFIX}/include")

# Written only when it changes, so a new configure rebuilds nothing.
function(vc_web_source path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()
set(lib "${VC_WEB_PREFIX}/lib")

# One thread: workers need cross-origin isolation that plain hosting lacks.
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${lib}/libz.a" INTERFACE_INCLUDE_DIRECTORIES "${inc}")

add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${inc}"
                                          INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${inc}")

# The header ships its implementation behind a macro.
vc_web_source("${CMAKE_BINARY_DIR}/web/tiny_obj_loader.cpp"
              "#define TINYOBJLOADER_IMPLEMENTATION\n#include <tiny_obj_loader.h>\n")
add_library(vc_web_tinyobjloader STATIC "${CMAKE_BINARY_DIR}/web/tiny_obj_loader.cpp")
target_include_directories(vc_web_tinyobjloader SYSTEM PUBLIC "${inc}")
add_library(tinyobjloader::tinyobjloader ALIAS vc_web_tinyobjloader)

# The desktop links Debian's compiled stb; here the writer is compiled in.
vc_web_source("${CMAKE_BINARY_DIR}/web/stb_image_write.c"
              "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(vc_web_stb STATIC "${CMAKE_BINARY_DIR}/web/stb_image_write.c")
target_include_directories(vc_web_stb SYSTEM PUBLIC "${inc}/stb")
set(STB_INCLUDE_DIRS "${inc}/stb")
set(STB_LIBRARIES vc_web_stb)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${inc}/bullet"
  INTERFACE_LINK_LIBRARIES "${lib}/libBulletDynamics.a;${lib}/libBulletCollision.a;${lib}/libLinearMath.a")
# OpenGL ES 3 comes with the compiler (WebGL2); there is no loader.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
set_target_properties(PkgConfig::EPOXY PROPERTIES INTERFACE_LINK_OPTIONS "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")

find_package(SDL2 REQUIRED CONFIG NO_DEFAULT_PATH PATHS "${VC_WEB_PREFIX}")
find_package(SDL2_mixer REQUIRED CONFIG NO_DEFAULT_PATH PATHS "${VC_WEB_PREFIX}")
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer-static)
endif()

# Bad files are reported by exceptions the game catches; catching needs these.
add_compile_options(-fexceptions)
# Coroutines come from <experimental/coroutine> in this library (see
# engine/core/Portability.h), which the compiler warns about.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)
