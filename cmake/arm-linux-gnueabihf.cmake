# Cross build for 32-bit ARMv7 (hard float) with Debian's
# g++-arm-linux-gnueabihf; tests run under qemu-user.
#
# For the build with editline, pass -DGIT_MSG_ARM_SYSROOT=DIR, a directory
# filled by cmake/armhf-sysroot.sh: its libedit is linked against, and qemu
# loads the program's libraries from it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GIT_MSG_ARM_SYSROOT)

if(GIT_MSG_ARM_SYSROOT)
  set(multiarch ${GIT_MSG_ARM_SYSROOT}/usr/lib/arm-linux-gnueabihf)
  list(APPEND CMAKE_FIND_ROOT_PATH ${GIT_MSG_ARM_SYSROOT})
  set(ENV{PKG_CONFIG_LIBDIR} ${multiarch}/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${GIT_MSG_ARM_SYSROOT})
  # libedit's own dependencies (libbsd, libtinfo) are found by the linker here.
  set(CMAKE_EXE_LINKER_FLAGS_INIT
      "-Wl,-rpath-link,${multiarch}:${GIT_MSG_ARM_SYSROOT}/lib/arm-linux-gnueabihf")
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L ${GIT_MSG_ARM_SYSROOT})
else()
  set(ENV{PKG_CONFIG_LIBDIR} /nonexistent)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf)
endif()
