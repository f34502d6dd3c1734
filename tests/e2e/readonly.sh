#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A close where the settings file cannot be written: the error box, captioned with the
# application's title, tells the user; once it is answered the program ends, and no file appears.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_skip_on wine "Wine has no access control and runs the program as the owner of its prefix," \
    "so no folder refuses the program's writes"
e2e_setup

dir=$(e2e_new_program_dir)
e2e_refuse_writes "$dir"
e2e_check "the folder refuses the program's writes" \
    "${E2E_RUN_PREFIX[@]}" sh -c "! touch '$dir/probe' 2>/dev/null"
e2e_start_program "$dir" "$E2E_FAKED_START"
e2e_check "the clock shows the time" e2e_face_shows_clock 432 324

e2e_key F5
e2e_check "the close shows an error box" e2e_poll 10 e2e_find_dialog
e2e_expect_eq "the box's caption" "$(xprop -id "$E2E_DIALOG" _NET_WM_NAME | sed -n 's/.* = "\(.*\)"$/\1/p')" \
    "$E2E_TITLE"
e2e_check "the program waits for the answer" e2e_program_running

e2e_answer_dialog
e2e_check "once answered, the program ends" e2e_wait_program_end 10
e2e_expect_eq "exit status" "${E2E_EXIT:-}" 0
e2e_check "no settings file was written" test ! -e "$(e2e_settings_file "$dir")"

e2e_finish
