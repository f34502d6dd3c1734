# Install-time script: writes the launcher entry with the installed program's path and installs it.
# Expects QUORVANE_BINDIR, QUORVANE_LAUNCHER_DATADIR, QUORVANE_DESKTOP_TEMPLATE and
# QUORVANE_DESKTOP_STAGING; CMAKE_INSTALL_PREFIX is the prefix of this install.

# A folder relative to the install prefix, or an absolute one as it is.
function(quorvane_install_dir out dir)
    set(prefix "${CMAKE_INSTALL_PREFIX}")
    cmake_path(ABSOLUTE_PATH prefix NORMALIZE)
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY "${prefix}" NORMALIZE)
    set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# The Exec value for a program path: the path as one quoted argument (\ " ` $ escaped inside the
# quotes, % doubled as it would start a field code), then the backslashes escaped once more by
# the rule for string values.
function(quorvane_desktop_exec out program)
    if(program MATCHES "[\n\r\t]")
        message(FATAL_ERROR "A launcher cannot name a program whose path holds control characters: ${program}")
    endif()
    string(REPLACE "\\" "\\\\" arg "${program}")
    string(REPLACE "\"" "\\\"" arg "${arg}")
    string(REPLACE "`" "\\`" arg "${arg}")
    string(REPLACE "$" "\\$" arg "${arg}")
    string(REPLACE "%" "%%" arg "${arg}")
    string(REPLACE "\\" "\\\\" arg "${arg}")
    set(${out} "\"${arg}\"" PARENT_SCOPE)
endfunction()

quorvane_install_dir(bindir "${QUORVANE_BINDIR}")
quorvane_install_dir(datadir "${QUORVANE_LAUNCHER_DATADIR}")
quorvane_desktop_exec(QUORVANE_EXEC "${bindir}/quorvane")
configure_file("${QUORVANE_DESKTOP_TEMPLATE}" "${QUORVANE_DESKTOP_STAGING}" @ONLY)
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${QUORVANE_DESKTOP_STAGING}")
