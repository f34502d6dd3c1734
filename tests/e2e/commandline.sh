#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The command line. --help and --version answer and end with status 0 without showing the clock;
# an unknown option or an argument is refused with a short error and the way to the usage, and
# status 2; Qt's own options still work. The Linux program answers on standard output (errors on
# standard error), with no display at all; the Windows program, which has no console, in a
# message box.
# Helpers below run through e2e_poll and e2e_check, which shellcheck cannot follow:
# shellcheck disable=SC2317
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

dir=$(e2e_new_program_dir)
program=$(e2e_program_file "$dir")
out="$E2E_DIR/answer.out" err="$E2E_DIR/answer.err"

# answer ARGUMENT...: runs the program with the arguments until it ends; its exit status in
# E2E_EXIT, what it said in said, and on Linux what it wrote on the other stream in other. On
# Linux it runs with no display at all; under Wine the message box it shows, the one window, is
# answered with Return, and its text is read from Wine's trace of message boxes.
said='' other=''
answer() {
    E2E_EXIT='' said='' other=''
    if e2e_on linux; then
        (cd "$dir" && exec env DISPLAY= QT_QPA_PLATFORM=xcb timeout 20 "$program" "$@") \
            >"$out" 2>"$err"
        E2E_EXIT=$?
        if [[ "$E2E_EXIT" == 0 ]]; then said=$(cat "$out") other=$(cat "$err"); else
            said=$(cat "$err") other=$(cat "$out"); fi
        return 0
    fi
    E2E_RUN_ARGS=("$@") E2E_RUN_ENV=(WINEDEBUG=trace+msgbox)
    e2e_launch_another "$dir" "$program" "$E2E_DIR/answer.log"
    E2E_RUN_ARGS=() E2E_RUN_ENV=()
    if e2e_poll 30 box_shown; then
        e2e_pass "$*: a message box, and no clock"
        xdotool windowactivate --sync "$box" >/dev/null 2>&1
        xdotool key --clearmodifiers Return
    else
        e2e_fail "$*: no message box alone; windows: $(e2e_window_list)"
    fi
    e2e_wait_process "$E2E_OTHER_PID" 20 || e2e_fail "$*: the program did not end"
    # Wine shortens a long text in its trace, ending it with "...".
    said=$(sed -n 's/.*trace:msgbox:MSGBOX_OnInit L"\(.*\)"\(\.\.\.\)\{0,1\}$/\1/p' \
        "$E2E_DIR/answer.log")
    said=${said//\\n/$'\n'}
}

# Under Wine: one titled window, and not the clock's, which is cut to the face.
box=
box_shown() {
    box=$(e2e_titled_windows)
    [[ -n "$box" && "$box" != *$'\n'* && "$(e2e_shape_extents "$box")" == none ]]
}

# expect_answer WHAT STATUS TEXT: the last answer ended with STATUS and said TEXT, on Linux on
# one stream with nothing on the other.
expect_answer() {
    e2e_expect_eq "$1: status" "$E2E_EXIT" "$2"
    e2e_expect_eq "$1: the text" "$said" "$3"
    if e2e_on linux; then e2e_expect_eq "$1: nothing on the other stream" "$other" ""; fi
}

answer --version
expect_answer "--version" 0 "Quorvane $QUORVANE_VERSION"

for help in --help -h; do
    answer "$help"
    e2e_expect_eq "$help: status" "$E2E_EXIT" 0
    e2e_expect_eq "$help: the usage" "$(head -n 1 <<<"$said")" "Usage: quorvane [OPTION]..."
    e2e_check "$help: names --version" grep -q -- '--version' <<<"$said"
done

answer --frobnicate
expect_answer "an unknown option" 2 "quorvane: unknown option '--frobnicate'
Try 'quorvane --help' for more information."

answer clock.ini
expect_answer "an argument" 2 "quorvane: unexpected argument 'clock.ini'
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
