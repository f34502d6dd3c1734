#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Ended by the system (SIGTERM at a logout or shutdown, SIGHUP when the terminal goes): the clock
# closes as with F5 and keeps the place it was dragged to. A refused write at that moment goes to
# standard error, since nobody is left to answer a message box, and the program still ends.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_skip_on wine "Windows has no termination signals: a logout or shutdown reaches the program" \
    "as WM_QUERYENDSESSION, which Qt hands on as the session manager's request to close"
e2e_setup

# e2e_end_by SIGNAL DX DY: starts the clock at 400,300, drags it by DX,DY, sends SIGNAL and checks
# that the new place is saved. No faked time, so the program is the started process itself.
e2e_end_by() {
    local signal=$1 dx=$2 dy=$3 dir
    dir=$(e2e_new_program_dir)
    e2e_start_program "$dir"
    e2e_drag 475 385 "$dx" "$dy"
    e2e_check "a drag moves the window" e2e_poll 5 e2e_outer_is "$((400 + dx)),$((300 + dy))"
    kill "-$signal" "$E2E_PROGRAM_PID"
    e2e_check "$signal ends the program" e2e_wait_program_end 10
    e2e_expect_eq "$signal: exit status" "${E2E_EXIT:-}" 0
    e2e_expect_eq "$signal saves Left" "$(e2e_setting "$dir" Left)" $((400 + dx))
    e2e_expect_eq "$signal saves Top" "$(e2e_setting "$dir" Top)" $((300 + dy))
}

e2e_end_by TERM 100 60
e2e_end_by HUP -50 40

dir=$(e2e_new_program_dir)
e2e_refuse_writes "$dir"
e2e_start_program "$dir"
kill -TERM "$E2E_PROGRAM_PID"
e2e_check "a refused save does not keep the program from ending" e2e_wait_program_end 10
e2e_expect_eq "exit status" "${E2E_EXIT:-}" 0
e2e_check "the error went to standard error" \
    grep -qxF "$E2E_TITLE: Unable to write to $(e2e_settings_file "$dir")." "$E2E_DIR/program.log"
e2e_check "no settings file was written" test ! -e "$(e2e_settings_file "$dir")"

e2e_finish
