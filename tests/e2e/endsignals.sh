#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Ended by the system: the clock closes as with F5 and keeps the place it was dragged to. On Linux
# that is SIGTERM (at a logout or shutdown) or SIGHUP (when the terminal goes); on Windows the end
# of the session (WM_QUERYENDSESSION and WM_ENDSESSION, which "wineboot --end-session" sends to
# every window of the prefix). A refused write at that moment goes to standard error, since nobody
# is left to answer a message box, and the program still ends.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

# exited_or_ended_by_session: the program's status is its own exit's, or the SIGKILL with which
# the end of a Windows session ended wine. Run through e2e_check:
# shellcheck disable=SC2317
exited_or_ended_by_session() { [[ "${E2E_EXIT:-}" == 0 || "${E2E_EXIT:-}" == 137 ]]; }

# e2e_end_by HOW DX DY: starts the clock at 400,300, drags it by DX,DY, ends it by HOW (a signal's
# name, or "logout" for the end of the session under Wine) and checks that the new place is saved.
# No faked time, so the program is the started process itself (or wine, which ends with it).
e2e_end_by() {
    local how=$1 dx=$2 dy=$3 dir
    dir=$(e2e_new_program_dir)
    e2e_start_program "$dir"
    e2e_drag 475 385 "$dx" "$dy"
    e2e_check "a drag moves the window" e2e_poll 5 e2e_outer_is "$((400 + dx)),$((300 + dy))"
    if [[ "$how" == logout ]]; then
        e2e_end_session
    else
        kill "-$how" "$E2E_PROGRAM_PID"
    fi
    e2e_check "$how ends the program" e2e_wait_program_end 10
    if [[ "$how" == logout ]]; then
        # Once WM_ENDSESSION is answered the session may end the process at any moment, as
        # Windows does and wineboot does here (wine then ends by SIGKILL, status 137): by then
        # the place must be saved; whether the program got to its own exit first is chance.
        e2e_check "$how: exit status 0, or ended by the session's end (${E2E_EXIT:-})" \
            exited_or_ended_by_session
    else
        e2e_expect_eq "$how: exit status" "${E2E_EXIT:-}" 0
    fi
    e2e_expect_eq "$how saves Left" "$(e2e_setting "$dir" Left)" $((400 + dx))
    e2e_expect_eq "$how saves Top" "$(e2e_setting "$dir" Top)" $((300 + dy))
}

if e2e_on wine; then
    e2e_end_by logout 100 60
fi
if e2e_except_on wine "SIGTERM, SIGHUP and a refused save at the end" \
    "Windows has no termination signals, and Wine no access control to refuse a write"; then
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
fi

e2e_finish
