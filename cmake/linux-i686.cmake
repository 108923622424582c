# A 32-bit x86 Linux build with the system g++ (Debian: g++-multilib), run
# under user-mode emulation (Debian: qemu-user), so that the i686 code the
# Windows program also runs is executed and tested on these machines: the
# reciprocal splits as 32-bit multiplies, the pass-time arithmetic on the x87
# unit, 32-bit pointers and text headers. -m32 targets i686 without SSE2, the
# instruction set of the mingw-w64 i686 program.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
# 32-bit libraries are found where multiarch keeps them.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

find_program(QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_I386})
