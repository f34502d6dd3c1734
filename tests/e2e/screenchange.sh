#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# A running clock whose screen shrinks under it (a second monitor unplugged, a laptop undocked)
# comes back with its whole face on the screen, whether or not its place is fixed; a change that
# leaves it within reach moves nothing; nothing is saved before the next save. The screen is an
# X server that can change its size (xrandr -s).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_skip_on wine "what is under test is the program's answer to Qt's screen signals, the same" \
    "code in both programs; how Wine passes a changing X screen on to Windows programs is not"
# Helpers below run through e2e_poll and e2e_check.
# shellcheck disable=SC2317

# screen_is WxH: the X screen has that size now.
screen_is() { xdpyinfo | grep -q "dimensions: *$1 pixels"; }

E2E_SCREEN=2560x1024
E2E_SCREEN_SIZES=(1280x1024)
e2e_setup

e2e_check "the screen is 2560 pixels wide" e2e_poll 5 screen_is 2560x1024

dir=$(e2e_new_program_dir)
e2e_write_settings "$dir" Fix=1 Left=1800 Top=300
e2e_start_program "$dir" "$E2E_FAKED_START"
e2e_expect_eq "placed as read on the wide screen" "$(e2e_outer_position "$E2E_WINDOW")" "1800,300"
e2e_check "the face shows there" e2e_face_shows_clock 1832 324

xrandr -s 1280x1024
e2e_check "the screen shrinks to 1280 pixels" e2e_poll 5 screen_is 1280x1024
# Moved the least way that brings the whole face onto the screen: its right edge to the screen's.
e2e_check "the window comes back onto the screen" e2e_poll 10 e2e_outer_is "1162,300"
e2e_check "with the whole face" e2e_face_shows_clock 1194 324
e2e_expect_eq "nothing is saved yet" "$(e2e_setting "$dir" Left),$(e2e_setting "$dir" Top)" \
    "1800,300"

xrandr -s 2560x1024
e2e_check "the screen grows again" e2e_poll 5 screen_is 2560x1024
sleep 1
e2e_expect_eq "a change that leaves the face within reach moves nothing" \
    "$(e2e_outer_position "$E2E_WINDOW")" "1162,300"

e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_expect_eq "and saves the place it was brought to" \
    "$(e2e_setting "$dir" Left),$(e2e_setting "$dir" Top)" "1162,300"
e2e_finish
