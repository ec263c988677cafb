# Run by `cmake --install` and by CPack: writes the files that depend on the install prefix or
# must be compressed, then installs them like any other file (DESTDIR and the manifest included).
set(prefix "${CMAKE_INSTALL_PREFIX}")
# One work folder per destination: an install into a test prefix and a CPack run may share a build.
string(MD5 destination "$ENV{DESTDIR}${prefix}")
set(work "${MARLIX_PACKAGING_BINARY_DIR}/generated/${destination}")
file(MAKE_DIRECTORY "${work}")

# Desktop entry values write a backslash as two; Exec= also needs a path with spaces or shell
# characters quoted, with " ` $ and backslash escaped inside the quotes, and every "%" doubled.
set(launcher "${prefix}/bin/marlix")
if(launcher MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" launcher "${launcher}")
    set(launcher "\"${launcher}\"")
endif()
string(REPLACE "\\" "\\\\" launcher "${launcher}")
string(REPLACE "%" "%%" MARLIX_LAUNCHER "${launcher}")
string(REPLACE "\\" "\\\\" MARLIX_DATA_DIR "${prefix}/${MARLIX_DATA_DIR}")
configure_file("${MARLIX_PACKAGING_SOURCE_DIR}/marlix.desktop.in"
    "${work}/io.github.marlix.Marlix.desktop" @ONLY)
file(INSTALL "${work}/io.github.marlix.Marlix.desktop" DESTINATION "${prefix}/share/applications")

# gzip -n leaves out the name and time stamp, so the same sources give the same package.
function(marlix_gzip source target)
    execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "gzip failed on ${source}: ${rc}")
    endif()
endfunction()
marlix_gzip("${MARLIX_PACKAGING_SOURCE_DIR}/marlix.1" "${work}/marlix.1.gz")
marlix_gzip("${MARLIX_PACKAGING_SOURCE_DIR}/changelog" "${work}/changelog.Debian.gz")
file(INSTALL "${work}/marlix.1.gz" DESTINATION "${prefix}/share/man/man1")
file(INSTALL "${work}/changelog.Debian.gz" DESTINATION "${prefix}/share/doc/marlix")
