# Cross-builds for the Debian architecture named in DEB_HOST_ARCH (arm64, armhf, i386, ...) with
# Debian's cross compiler, against that architecture's -dev packages installed beside this
# machine's own (multiarch), and runs its programs under qemu-user.
if(DEFINED ENV{DEB_HOST_ARCH})
    set(DEB_HOST_ARCH $ENV{DEB_HOST_ARCH} CACHE STRING "The Debian architecture to build for")
elseif(DEB_HOST_ARCH)
    # A later configure run, started by the build itself: dpkg-architecture and dpkg-buildflags
    # read the architecture from the environment.
    set(ENV{DEB_HOST_ARCH} ${DEB_HOST_ARCH})
else()
    message(FATAL_ERROR "Name the Debian architecture to build for in DEB_HOST_ARCH, such as arm64")
endif()

function(query_debian_architecture name result)
    execute_process(COMMAND dpkg-architecture -a ${DEB_HOST_ARCH} -q ${name}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-architecture knows no architecture ${DEB_HOST_ARCH}: ${errors}")
    endif()
    set(${result} ${value} PARENT_SCOPE)
endfunction()

query_debian_architecture(DEB_HOST_GNU_TYPE gnu_type)
query_debian_architecture(DEB_HOST_GNU_CPU gnu_cpu)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${gnu_cpu})
set(CMAKE_CXX_COMPILER ${gnu_type}-g++)

# qemu-user names its programs after the processor as the GNU type does, but for the 32-bit x86
# and the PowerPC ones.
string(REGEX REPLACE "^i[3-6]86$" "i386" qemu_cpu ${gnu_cpu})
string(REGEX REPLACE "^powerpc" "ppc" qemu_cpu ${qemu_cpu})
find_program(QEMU_USER qemu-${qemu_cpu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_USER})
