#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The command line. --help and --version answer and end with status 0 without showing the clock;
# an unknown option or an argument is refused with a short error and the way to the usage, and
# status 2; Qt's own options still work. The Linux program answers on standard output and error,
# with no display at all; the Windows program, which has no console, in a message box (its text
# is checked by tests/app/tst_commandline).
# Helpers below run through e2e_poll and e2e_check, which shellcheck cannot follow:
# shellcheck disable=SC2317
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

dir=$(e2e_new_program_dir)
program=$(e2e_program_file "$dir")
out="$E2E_DIR/answer.out" err="$E2E_DIR/answer.err"

# answer ARGUMENT...: runs the program with the arguments until it ends; its exit status in
# E2E_EXIT. On Linux, with no display, what it wrote in $out and $err; under Wine the message box
# it shows is answered with Return, and no clock may show meanwhile.
answer() {
    E2E_EXIT=
    if e2e_on linux; then
        (cd "$dir" && exec env DISPLAY= QT_QPA_PLATFORM=xcb timeout 20 "$program" "$@") \
            >"$out" 2>"$err"
        E2E_EXIT=$?
        return 0
    fi
    E2E_RUN_ARGS=("$@")
    e2e_launch_another "$dir" "$program" "$E2E_DIR/answer.log"
    E2E_RUN_ARGS=()
    if e2e_poll 30 e2e_find_dialog; then
        e2e_pass "$*: a message box"
        e2e_check "$*: and no clock" not e2e_find_window
        e2e_answer_dialog
    else
        e2e_fail "$*: no message box; windows: $(e2e_window_list)"
    fi
    e2e_wait_process "$E2E_OTHER_PID" 20 || e2e_fail "$*: the program did not end"
}
not() { ! "$@"; }

# expect_output WHAT FILE TEXT: on Linux, FILE holds exactly TEXT.
expect_output() {
    e2e_on linux || return 0
    e2e_expect_eq "$1" "$(cat "$2")" "$3"
}

answer --version
e2e_expect_eq "--version: status" "$E2E_EXIT" 0
expect_output "--version prints the version" "$out" "Quorvane $QUORVANE_VERSION"
expect_output "--version: nothing on standard error" "$err" ""

for help in --help -h; do
    answer "$help"
    e2e_expect_eq "$help: status" "$E2E_EXIT" 0
    if e2e_on linux; then
        e2e_expect_eq "$help prints the usage" "$(head -n 1 "$out")" "Usage: quorvane [OPTION]..."
        e2e_check "$help names --version" grep -q -- '--version' "$out"
        expect_output "$help: nothing on standard error" "$err" ""
    fi
done

answer --frobnicate
e2e_expect_eq "an unknown option: status 2" "$E2E_EXIT" 2
expect_output "an unknown option: nothing on standard output" "$out" ""
expect_output "an unknown option: the error and the way to the usage" "$err" \
    "quorvane: unknown option '--frobnicate'
Try 'quorvane --help' for more information."

answer clock.ini
e2e_expect_eq "an argument: status 2" "$E2E_EXIT" 2
expect_output "an argument: the error and the way to the usage" "$err" \
    "quorvane: unexpected argument 'clock.ini'
Try 'quorvane --help' for more information."

# Qt's own options: on Linux the display named by -display alone, with no $DISPLAY.
if e2e_on linux; then
    E2E_RUN_ARGS=(-platform xcb -display "$DISPLAY")
    E2E_RUN_ENV=(DISPLAY=)
else
    E2E_RUN_ARGS=(-platform windows)
fi
qt_options="${E2E_RUN_ARGS[*]}"
e2e_start_program "$dir"
E2E_RUN_ARGS=() E2E_RUN_ENV=()
e2e_check "with Qt's options ($qt_options) the clock starts" e2e_is_clock_mode
e2e_key F5
e2e_check "and F5 ends it" e2e_wait_program_end 20
e2e_expect_eq "with status 0" "$E2E_EXIT" 0

e2e_finish
