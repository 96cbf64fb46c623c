# Builds the interface with npm into dist/ and embeds every file of it,
# brotli-compressed, in the library tavrun_ui_assets.
set(TAVRUN_DIST_DIR ${CMAKE_SOURCE_DIR}/dist CACHE PATH "Where npm builds the interface before it is embedded")
set(TAVRUN_UI_STAMP ${CMAKE_BINARY_DIR}/ui_build.stamp)
set(TAVRUN_ASSET_OUT ${CMAKE_BINARY_DIR}/generated/ui_assets)

if(TAVRUN_BUILD_UI)
  file(GLOB_RECURSE TAVRUN_UI_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/ui/*.ts ${CMAKE_SOURCE_DIR}/ui/*.tsx ${CMAKE_SOURCE_DIR}/ui/*.css
    ${CMAKE_SOURCE_DIR}/ui/*.html ${CMAKE_SOURCE_DIR}/ui/public/*)
  list(FILTER TAVRUN_UI_SOURCES EXCLUDE REGEX "\\.test\\.tsx?$")
  # The build settings the interface carries; a changed value rebuilds it.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/ui_build_settings.txt
    CONTENT "TAVRUN_SUPPORT_EMAIL=${TAVRUN_SUPPORT_EMAIL}\n")
  add_custom_command(
    OUTPUT ${TAVRUN_UI_STAMP}
    COMMAND ${CMAKE_COMMAND} -E env TAVRUN_DIST=${TAVRUN_DIST_DIR} TAVRUN_SUPPORT_EMAIL=${TAVRUN_SUPPORT_EMAIL}
            npm run build --silent
    COMMAND ${CMAKE_COMMAND} -E touch ${TAVRUN_UI_STAMP}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS ${TAVRUN_UI_SOURCES} ${CMAKE_BINARY_DIR}/ui_build_settings.txt ${CMAKE_SOURCE_DIR}/package.json ${CMAKE_SOURCE_DIR}/package-lock.json
    COMMENT "Building the interface (npm run build)"
    VERBATIM)
else()
  add_custom_command(OUTPUT ${TAVRUN_UI_STAMP}
    COMMAND ${CMAKE_COMMAND} -E touch ${TAVRUN_UI_STAMP})
endif()

add_executable(embed_assets ${CMAKE_SOURCE_DIR}/tools/embed_assets.cpp)
target_compile_features(embed_assets PRIVATE cxx_std_20)
target_link_libraries(embed_assets PRIVATE PkgConfig::BROTLIENC)

# An object library holding the files of `dist_dir`, embedded, except those
# matching a LEAVE_OUT pattern. Objects reach only the targets that link it
# directly: the executable (or a benchmark's variant of it) chooses which
# interface it carries.
function(tavrun_embed_assets target dist_dir out_dir)
  cmake_parse_arguments(PARSE_ARGV 3 EMBED "" "" "LEAVE_OUT;DEPENDS")
  set(leave_out_flags)
  foreach(pattern IN LISTS EMBED_LEAVE_OUT)
    list(APPEND leave_out_flags --leave-out=${pattern})
  endforeach()
  add_custom_command(
    OUTPUT ${out_dir}/ui_assets.S ${out_dir}/ui_assets_table.cpp
    COMMAND embed_assets ${dist_dir} ${out_dir} ${leave_out_flags}
    DEPENDS embed_assets ${EMBED_DEPENDS}
    COMMENT "Embedding ${dist_dir}"
    VERBATIM)
  add_library(${target} OBJECT ${out_dir}/ui_assets.S ${out_dir}/ui_assets_table.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE tavrun_options)
endfunction()

# The desktop never loads these, so its copy leaves them out: the preview's
# SQL engine (the desktop reads through the host) and the character
# recognition core without SIMD (the desktop's web view runs the SIMD one).
# The browser preview is served from dist/ and keeps them.
set(TAVRUN_DESKTOP_LEFT_OUT
  "assets/previewDriver-*" "assets/sql-wasm-*" "ocr/tesseract-core-lstm.wasm.js")
tavrun_embed_assets(tavrun_ui_assets ${TAVRUN_DIST_DIR} ${TAVRUN_ASSET_OUT}
  LEAVE_OUT ${TAVRUN_DESKTOP_LEFT_OUT} DEPENDS ${TAVRUN_UI_STAMP})
