#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A close where the settings file cannot be written: the error box, captioned with the
# application's title, tells the user; once it is answered the program ends, and no file appears.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

dir=$(e2e_new_program_dir)
if [[ $(id -u) == 0 ]]; then
    # Permission bits refuse nothing to root: the program runs as nobody in root's folder.
    E2E_RUN_PREFIX=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # A home of its own, so that fontconfig can keep a cache and Qt a runtime folder.
    home="$E2E_DIR/nobody"
    mkdir -p "$home/runtime" && chmod 700 "$home/runtime" && chown -R nobody:nogroup "$home"
    E2E_RUN_ENV=(HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime")
    chmod 755 "$E2E_DIR" "$dir"
else
    chmod 555 "$dir"
fi
e2e_check "the folder refuses the program's writes" \
    "${E2E_RUN_PREFIX[@]}" sh -c "! touch '$dir/probe' 2>/dev/null"
e2e_start_program "$dir" "$E2E_FAKED_START"
e2e_check "the clock shows the time" e2e_face_shows_clock 432 324

e2e_key F5
e2e_check "the close shows an error box" e2e_poll 10 e2e_find_dialog
e2e_expect_eq "the box's caption" "$(xprop -id "$E2E_DIALOG" _NET_WM_NAME | sed -n 's/.* = "\(.*\)"$/\1/p')" \
    "$E2E_TITLE"
e2e_check "the program waits for the answer" e2e_program_running

xdotool windowactivate --sync "$E2E_DIALOG" >/dev/null 2>&1
xdotool key --clearmodifiers Return
e2e_check "once answered, the program ends" e2e_wait_program_end 10
e2e_expect_eq "exit status" "${E2E_EXIT:-}" 0
e2e_check "no settings file was written" test ! -e "$dir/Quorvane.ini"

e2e_finish
