# quorvane_manual_page(OUTPUT SETTINGS_LOCATION AUTOSTART_SCOPE): writes the manual page of a
# program built with these two (the values of QUORVANE_SETTINGS_LOCATION and
# QUORVANE_AUTOSTART_SCOPE) to OUTPUT. Only the FILES and ENVIRONMENT entries of the two kinds of
# build differ: where the settings file and the autostart entry live. The pieces are roff and are
# kept under 80 columns, as the rest of quorvane.1.in is, so that mandoc's lint stays quiet.
function(quorvane_manual_page output settings_location autostart_scope)
    if(settings_location STREQUAL "USER_CONFIG")
        set(QUORVANE_MAN_SETTINGS_FILE [[.I $XDG_CONFIG_HOME/quorvane/Quorvane.ini]])
        set(QUORVANE_MAN_SETTINGS_FOLDER [[Each user has a file of their own, under
.I ~/.config
when
.B XDG_CONFIG_HOME
is unset or not an absolute path.
The folder
.I quorvane
(and the folder above it, if that is missing too) is made at the first
save, readable by its user alone.]])
    else()
        # One line: .TP takes the line after it as the tag, and no more.
        set(QUORVANE_MAN_SETTINGS_FILE [[.IR Quorvane.ini " in the program's own folder"]])
        set(QUORVANE_MAN_SETTINGS_FOLDER [[The file lies beside the program, so the program
belongs in a folder its user may write to.]])
    endif()
    if(autostart_scope STREQUAL "USER")
        set(QUORVANE_MAN_AUTOSTART_FILE [[.I $XDG_CONFIG_HOME/autostart/Quorvane.desktop]])
        set(QUORVANE_MAN_AUTOSTART_FOLDER [[Each user has an entry of their own, which starts
the clock in that user's desktop sessions, under
.I ~/.config
when
.B XDG_CONFIG_HOME
is unset or not an absolute path.
The folder
.I autostart
is made when missing, as the settings folder is.]])
        set(QUORVANE_MAN_AUTOSTART_REFUSED [[The autostart entry could not be written: its folder
cannot be made or written to.]])
        set(QUORVANE_MAN_CONFIG_DIRS "")
    else()
        set(QUORVANE_MAN_AUTOSTART_FILE [[.I /etc/xdg/autostart/Quorvane.desktop]])
        set(QUORVANE_MAN_AUTOSTART_FOLDER [[It lies in the
.I autostart
folder of the first folder in
.B $XDG_CONFIG_DIRS
(normally
.IR /etc/xdg ),
so only an administrator may write it, and it starts the clock in every
user's desktop session.]])
        set(QUORVANE_MAN_AUTOSTART_REFUSED [[The autostart entry could not be written, usually
because only an administrator may.]])
        set(QUORVANE_MAN_CONFIG_DIRS [[.TP
.B XDG_CONFIG_DIRS
Its first absolute folder holds the autostart entry;
.I /etc/xdg
when it is unset or names none.]])
    endif()
    if(settings_location STREQUAL "USER_CONFIG" OR autostart_scope STREQUAL "USER")
        set(QUORVANE_MAN_CONFIG_HOME [[.TP
.B XDG_CONFIG_HOME
The folder that holds the user's folders of the clock;
.I ~/.config
when it is unset or not an absolute path.]])
    else()
        set(QUORVANE_MAN_CONFIG_HOME "")
    endif()
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/quorvane.1.in ${output} @ONLY)
endfunction()
