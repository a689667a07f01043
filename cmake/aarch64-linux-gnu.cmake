set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# x86-64 has no fused multiply-add in its base set; contracting a*b+c into one here would round floats
# (layout, animation, the heuristic player's scores) differently from the host build.
set(CMAKE_C_FLAGS_INIT -ffp-contract=off)
set(CMAKE_CXX_FLAGS_INIT -ffp-contract=off)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# There is no binfmt handler here: every Arm binary runs through qemu, with the cross compiler's libc.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static;-L;/usr/aarch64-linux-gnu)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OMBREL_ARM64_ROOT)

# The whole game also needs Debian's arm64 SDL2, libav* and Mesa, unpacked into a folder of their own
# (tools/install-arm64-root.sh); the rules core needs only the cross compiler's libc.
if(OMBREL_ARM64_ROOT)
  set(root ${OMBREL_ARM64_ROOT})
  if(NOT EXISTS ${root}/packages.txt)
    message(FATAL_ERROR "${root} holds no arm64 libraries: run tools/install-arm64-root.sh")
  endif()
  list(PREPEND CMAKE_FIND_ROOT_PATH ${root})
  set(ENV{PKG_CONFIG_LIBDIR} ${root}/usr/lib/aarch64-linux-gnu/pkgconfig:${root}/usr/share/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${root})
  # The libraries' own dependencies (X11, PulseAudio, codecs) are found there when linking.
  set(lib ${root}/usr/lib/aarch64-linux-gnu)
  set(link_dirs "${lib}:${lib}/pulseaudio:${root}/lib/aarch64-linux-gnu")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${link_dirs}")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${link_dirs}")
  # Under qemu the folder stands for the root, with its own libc; the Arm loader has no cache there
  # for the multiarch folders, so they are named.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      qemu-aarch64-static;-L;${root};-E;LD_LIBRARY_PATH=/lib/aarch64-linux-gnu:/usr/lib/aarch64-linux-gnu)
endif()
