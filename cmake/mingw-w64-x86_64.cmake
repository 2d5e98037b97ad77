# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (GCC, posix threads).
# The posix flavour is required: the framework uses std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(OMBREK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${OMBREK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OMBREK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${OMBREK_MINGW_TRIPLE}-windres)

# Target headers and libraries come from the mingw sysroot only; programs
# (juceaide, the resource compiler) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${OMBREK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
