# cmake -DWINE_LOADER_DIR=/usr/lib/wine -DQEMU_I386=... -DDESTINATION=... -P wine_i686_loader.cmake
#
# Lays out a private copy of Wine's loader folder that starts 32-bit Windows
# programs under qemu-i386, for machines whose kernel runs no 32-bit code.
# The 64-bit loader starts a 32-bit program by executing `wine-preloader`
# from the folder its own real path is in, and finds its libraries and data
# relative to that folder; so the loaders are copied (a link would resolve
# back to the system folder), the rest is linked, and the preloader is a
# script that hands the 32-bit loader to QEMU. wineserver and the services
# stay native.
foreach(var WINE_LOADER_DIR QEMU_I386 DESTINATION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} not set")
  endif()
endforeach()

# The loader folder is <prefix>/lib/wine; the libraries and data sit beside
# it as <prefix>/lib/<multiarch>/wine and <prefix>/share/wine.
get_filename_component(systemRoot "${WINE_LOADER_DIR}/../.." REALPATH)
set(linked lib/x86_64-linux-gnu/wine lib/i386-linux-gnu/wine share/wine)
foreach(path IN LISTS linked)
  if(NOT IS_DIRECTORY "${systemRoot}/${path}")
    message(FATAL_ERROR "${systemRoot}/${path} missing (Debian: wine64 and wine32:i386)")
  endif()
endforeach()

file(REMOVE_RECURSE "${DESTINATION}")
file(MAKE_DIRECTORY "${DESTINATION}/lib/wine")
file(COPY "${WINE_LOADER_DIR}/wine64" "${WINE_LOADER_DIR}/wine" DESTINATION "${DESTINATION}/lib/wine")
file(CREATE_LINK "${WINE_LOADER_DIR}/wineserver" "${DESTINATION}/lib/wine/wineserver" SYMBOLIC)
foreach(path IN LISTS linked)
  get_filename_component(parent "${DESTINATION}/${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${systemRoot}/${path}" "${DESTINATION}/${path}" SYMBOLIC)
endforeach()

# Without a reserved guest address space QEMU answers each of the tens of
# thousands of mmap calls of Wine's address-space reservation slowly (minutes
# per start instead of seconds); 2 GiB less 64 KiB is the most that works.
file(WRITE "${DESTINATION}/lib/wine/wine-preloader"
     "#!/bin/sh\nQEMU_RESERVED_VA=0x7fff0000 exec '${QEMU_I386}' \"$@\"\n")
file(CHMOD "${DESTINATION}/lib/wine/wine-preloader"
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
