# The game for a browser page: voxel-cannon.js and .wasm, and the assets the
# game reads packed into voxel-cannon.data (the authoring tools' model
# sources stay out). The page itself is web/index.html, copied beside them.
add_executable(voxel-cannon ${PROJECT_SOURCE_DIR}/apps/game/WebMain.cpp)
target_link_libraries(voxel-cannon PRIVATE vc_app)
vc_target_warnings(voxel-cannon)
set_target_properties(voxel-cannon PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

set(assets "${PROJECT_SOURCE_DIR}/assets")
file(GLOB entries RELATIVE "${assets}" CONFIGURE_DEPENDS "${assets}/*")
set(preload "")
foreach(entry ${entries})
  if(NOT entry STREQUAL "Models")
    list(APPEND preload "SHELL:--preload-file ${assets}/${entry}@/assets/${entry}")
  endif()
endforeach()
target_link_options(voxel-cannon PRIVATE
  ${preload}
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  # SDL's browser sound calls these runtime helpers (a file: they start with $).
  "@${PROJECT_SOURCE_DIR}/cmake/web-link.rsp"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=[ccall,FS]"
  "SHELL:-sEXPORTED_FUNCTIONS=[_main,_vc_start_game]")
file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${assets}/*")
set_property(TARGET voxel-cannon APPEND PROPERTY LINK_DEPENDS ${packed})

configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
