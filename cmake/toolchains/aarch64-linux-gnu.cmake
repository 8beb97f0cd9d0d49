# Cross build for 64-bit ARM Linux with Debian's cross compilers
# (crossbuild-essential-arm64) and the :arm64 builds of the libraries
# (scripts/setup --arm64). Test programs run under qemu-user, which finds the
# target's loader and libraries under /usr/aarch64-linux-gnu.
#
# An Android build takes the same tree with the NDK's own toolchain file
# (build/cmake/android.toolchain.cmake) in place of this one.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Debian's multiarch layout: the target's libraries live beside the build
# machine's, in /usr/lib/aarch64-linux-gnu, and its pkg-config files there too.
# The architecture-independent ones (rapidjson's) are shared.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
