# Windows (mingw-w64 cross build) settings for the plug-in and the programs
# that load it. Included from the top-level CMakeLists.txt when MINGW is set.

if(NOT MINGW)
  message(FATAL_ERROR "OmbrekWindows.cmake is for the mingw-w64 cross build")
endif()

# Static libpng and libjpeg built by scripts/windows/deps.sh; zlib from the
# mingw sysroot (Debian's libz-mingw-w64-dev).
set(OMBREK_WINDOWS_DEPS "" CACHE PATH "Prefix holding the Windows builds of libpng and libjpeg")
if(NOT EXISTS "${OMBREK_WINDOWS_DEPS}/lib/libpng.a" OR NOT EXISTS "${OMBREK_WINDOWS_DEPS}/lib/libjpeg.a")
  message(FATAL_ERROR "OMBREK_WINDOWS_DEPS must name the prefix filled by scripts/windows/deps.sh")
endif()
find_library(OMBREK_MINGW_ZLIB NAMES libz.a REQUIRED)
find_path(OMBREK_MINGW_ZLIB_INCLUDE zlib.h REQUIRED)

# The module and the programs carry their compiler runtime (libgcc,
# libstdc++, winpthread) inside, so that they need only system DLLs.
set(OMBREK_WINDOWS_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

# The framework's image loaders use the system's libpng, libjpeg and zlib.
function(_ombrek_windows_image_libraries target)
  target_include_directories(${target} PRIVATE "${OMBREK_WINDOWS_DEPS}/include" "${OMBREK_MINGW_ZLIB_INCLUDE}")
  target_link_libraries(${target} PRIVATE
    "${OMBREK_WINDOWS_DEPS}/lib/libpng.a"
    "${OMBREK_WINDOWS_DEPS}/lib/libjpeg.a"
    "${OMBREK_MINGW_ZLIB}")
endfunction()

# A plug-in made by juce_add_plugin: image libraries for its shared code, the
# static runtime and a version resource for its VST3 module.
function(ombrek_windows_plugin shared_target)
  _ombrek_windows_image_libraries(${shared_target})
  set(module ${shared_target}_VST3)
  # Symbols stripped from the shipped module.
  target_link_options(${module} PRIVATE ${OMBREK_WINDOWS_STATIC_RUNTIME} $<$<CONFIG:Release>:-s>)

  get_target_property(company ${shared_target} JUCE_COMPANY_NAME)
  get_target_property(product ${shared_target} JUCE_PRODUCT_NAME)
  get_target_property(version ${shared_target} JUCE_VERSION)
  string(REPLACE "." ";" parts "${version}")
  list(LENGTH parts count)
  while(count LESS 4)
    list(APPEND parts 0)
    math(EXPR count "${count} + 1")
  endwhile()
  list(GET parts 0 OMBREK_RC_V0)
  list(GET parts 1 OMBREK_RC_V1)
  list(GET parts 2 OMBREK_RC_V2)
  list(GET parts 3 OMBREK_RC_V3)
  set(OMBREK_RC_COMPANY "${company}")
  set(OMBREK_RC_PRODUCT "${product}")
  set(OMBREK_RC_VERSION "${version}")
  set(OMBREK_RC_FILENAME "${product}.vst3")
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${shared_target}_version.rc")
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows/version.rc.in" "${rc}" @ONLY)
  target_sources(${module} PRIVATE "${rc}")
endfunction()

# A Windows program that links the framework (the host test).
function(ombrek_windows_program target)
  _ombrek_windows_image_libraries(${target})
  target_link_options(${target} PRIVATE ${OMBREK_WINDOWS_STATIC_RUNTIME})
endfunction()

# ------------------------------------------------------------------------------
# This project: the plug-in's module.
if(TARGET OMBREK)
  ombrek_windows_plugin(OMBREK)
endif()

# ------------------------------------------------------------------------------
# Tests of the Windows build, run by CTest in this tree under one wine prefix
# inside it: the module's headers, exports, imports and version resource, and
# the host test (tests/host, the same program as on Linux) under wine.
if(TARGET OMBREK_VST3)
  if(OMBREK_BUILD_TESTS)
    message(FATAL_ERROR "The Windows build has no GoogleTest suites: configure it with -DOMBREK_BUILD_TESTS=OFF")
  endif()
  enable_testing()
  set(OMBREK_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine" CACHE PATH "wine prefix of the Windows tests")

  add_test(NAME windows_module
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/windows/check-module.sh"
            "$<TARGET_FILE_DIR:OMBREK_VST3>/../.." "${OMBREK_WINE_PREFIX}")

  if(EXISTS "${PROJECT_SOURCE_DIR}/tests/host/CMakeLists.txt")
    # The host test's own add_test runs the program through wine.
    set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.sh;${OMBREK_WINE_PREFIX}")
    add_subdirectory("${PROJECT_SOURCE_DIR}/tests/host" "${CMAKE_BINARY_DIR}/tests/host")
    unset(CMAKE_CROSSCOMPILING_EMULATOR)
    if(TARGET host_test)
      ombrek_windows_program(host_test)
    endif()
  endif()
endif()
