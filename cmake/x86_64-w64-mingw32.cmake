# Cross-compiles for 64-bit Windows with Debian's mingw-w64, the compilers of
# the posix thread model (the win32 one has no std::mutex or std::thread):
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LULLBROOK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LULLBROOK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LULLBROOK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LULLBROOK_MINGW_TRIPLET}-windres)

# Libraries and headers come from the mingw-w64 tree only; programs run
# during the build are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${LULLBROOK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread linked in statically, so that a
# program needs no DLL of the compiler's beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
