# twobody_require_package(NAME DEBIAN_PACKAGES [find_package arguments...])
#
# find_package(NAME ...) of a dependency that the build cannot go without;
# when it is not found, the configuration stops naming the Debian packages
# that provide it and the script that installs whatever is missing. A macro,
# so that the package's variables and targets are those of the caller.
macro(twobody_require_package twobody_name twobody_debian)
    find_package(${twobody_name} ${ARGN} QUIET)
    if(NOT ${twobody_name}_FOUND)
        message(FATAL_ERROR
            "${twobody_name} was not found. On Debian it comes with the package "
            "${twobody_debian}: apt-get install ${twobody_debian}; or run "
            "./quickstart demo (or test), which installs whatever is missing "
            "(the list is .ci/packages).")
    endif()
endmacro()
