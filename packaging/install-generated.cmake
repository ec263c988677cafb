# Run by `cmake --install` and by CPack: writes the files that depend on the install prefix or
# must be compressed, then installs them like any other file (DESTDIR and the manifest included).
set(prefix "${CMAKE_INSTALL_PREFIX}")
# One work folder per destination: an install into a test prefix and a CPack run may share a build.
string(MD5 destination "$ENV{DESTDIR}${prefix}")
set(work "${MARLIX_PACKAGING_BINARY_DIR}/generated/${destination}")
file(MAKE_DIRECTORY "${work}")
set(data_dir "${prefix}/${MARLIX_DATA_DIR}")
# A path holding one of these needs quotes in a command line.
set(shell_special "[] \t\"'\\\\><~|&;$*?#()`[]")

# Desktop entry values write a backslash as two; Exec= also needs a path with spaces or shell
# characters quoted, with " ` $ and backslash escaped inside the quotes, and every "%" doubled.
set(launcher "${prefix}/bin/marlix")
if(launcher MATCHES "${shell_special}")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" launcher "${launcher}")
    set(launcher "\"${launcher}\"")
endif()
string(REPLACE "\\" "\\\\" launcher "${launcher}")
string(REPLACE "%" "%%" MARLIX_LAUNCHER "${launcher}")
string(REPLACE "\\" "\\\\" MARLIX_DATA_DIR "${data_dir}")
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
# The man page names the installed paths: in a quoted macro argument a backslash is written \e,
# a double quote \(dq and a blank "\ ", and a leading \% keeps the path from being hyphenated, so
# filling never breaks or stretches it whatever its letters; in the example commands (the _NF
# form) a path with shell characters is single-quoted too.
function(marlix_man_path var path)
    string(REPLACE "\\" "\\e" escaped "${path}")
    string(REPLACE "\"" "\\(dq" quoted "${escaped}")
    string(REPLACE " " "\\ " quoted "${quoted}")
    set(${var} "\\%${quoted}" PARENT_SCOPE)
    if(path MATCHES "${shell_special}")
        string(REPLACE "'" "'\\e''" escaped "${escaped}")
        set(escaped "'${escaped}'")
    endif()
    string(REPLACE "-" "\\-" escaped "${escaped}")
    # \& keeps a leading quote from making the line a request.
    set(${var}_NF "\\&${escaped}" PARENT_SCOPE)
endfunction()
marlix_man_path(MAN_DATA_DIR "${data_dir}")
marlix_man_path(MAN_PROGRAM "${prefix}/lib/marlix/marlix")
marlix_man_path(MAN_IMPORT_TOOL "${prefix}/lib/marlix/import-game-font")
configure_file("${MARLIX_PACKAGING_SOURCE_DIR}/marlix.1.in" "${work}/marlix.1" @ONLY)
marlix_gzip("${work}/marlix.1" "${work}/marlix.1.gz")
marlix_gzip("${MARLIX_PACKAGING_SOURCE_DIR}/changelog" "${work}/changelog.Debian.gz")
file(INSTALL "${work}/marlix.1.gz" DESTINATION "${prefix}/share/man/man1")
file(INSTALL "${work}/changelog.Debian.gz" DESTINATION "${prefix}/share/doc/marlix")
