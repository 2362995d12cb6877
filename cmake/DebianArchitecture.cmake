# The Debian architecture that the build is for, as dpkg-architecture names it: the one named in
# DEB_HOST_ARCH for a cross build, this machine's otherwise. Sets DEBIAN_ARCHITECTURE, and stops
# where the compiler builds for another architecture, so that no package is labelled wrongly.
execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH
    OUTPUT_VARIABLE DEBIAN_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-architecture -a ${DEBIAN_ARCHITECTURE} -qDEB_HOST_MULTIARCH
    OUTPUT_VARIABLE debian_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_VARIABLE dpkg_architecture_warnings COMMAND_ERROR_IS_FATAL ANY)
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_LIBRARY_ARCHITECTURE STREQUAL debian_multiarch)
    message(FATAL_ERROR "The compiler builds for ${CMAKE_LIBRARY_ARCHITECTURE}, but Debian's architecture "
        "is ${DEBIAN_ARCHITECTURE}: name the architecture to build for in DEB_HOST_ARCH")
endif()
