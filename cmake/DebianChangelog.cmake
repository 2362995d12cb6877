# The version and the release date come from debian/changelog, the one place that holds them, as
# dpkg-parsechangelog reads it. Sets TEILERWERK_VERSION, the upstream version without epoch or
# Debian revision, and TEILERWERK_RELEASE_DATE, the newest entry's date as YYYY-MM-DD.
set(DEBIAN_CHANGELOG ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DEBIAN_CHANGELOG})

function(read_debian_changelog field out_var)
    execute_process(COMMAND dpkg-parsechangelog --file ${DEBIAN_CHANGELOG} --show-field ${field}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out_var} ${value} PARENT_SCOPE)
endfunction()

read_debian_changelog(Version debian_version)
string(REGEX REPLACE "^[0-9]+:|-[^-]*$" "" TEILERWERK_VERSION ${debian_version})
read_debian_changelog(Timestamp release_time)
execute_process(COMMAND date --utc --date=@${release_time} +%F
    OUTPUT_VARIABLE TEILERWERK_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
