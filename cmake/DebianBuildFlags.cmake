# The flags Debian builds its packages with on this machine, asked of dpkg-buildflags with every
# hardening feature on (DEB_BUILD_MAINT_OPTIONS=hardening=+all): a position-independent program with
# the stack protector, checked buffer functions and read-only relocations bound at start, and what
# the release adds on the architecture (stack clash and control-flow protection on Debian 13's
# amd64, say). No build path is left in it. dpkg-buildflags gives the flags of the architecture
# named in DEB_HOST_ARCH, where a cross build sets it, and of this machine's otherwise.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# Run in the source tree, so that the build path dpkg-buildflags maps away is that tree.
function(debian_build_flags variable out_var)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${variable}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The build type decides optimisation and debug information.
    list(FILTER flags EXCLUDE REGEX "^-(O|g)")
    set(${out_var} ${flags} PARENT_SCOPE)
endfunction()

debian_build_flags(CPPFLAGS preprocessor_flags)
debian_build_flags(CXXFLAGS compiler_flags)
debian_build_flags(LDFLAGS linker_flags)
string(REPLACE ";" " " shown_flags "${preprocessor_flags};${compiler_flags};${linker_flags}")
message(STATUS "Debian's build flags: ${shown_flags}")

add_compile_options(${preprocessor_flags} ${compiler_flags}
    # dpkg-buildflags drops its own mapping for a path it cannot quote, such as one with blanks.
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
add_link_options(${linker_flags})
