#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Without a window manager, which would pull a window back on its own: a saved position partly
# off the screen but within reach is applied as read; one off every screen is brought back by the
# program itself, the least way that shows the whole face; and a drag still moves the window,
# which then follows the pointer by itself since there is nobody to ask for a move.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
E2E_NO_WM=1
e2e_setup

dir=$(e2e_new_program_dir)
# The face from -28 to 57 across and from 944 to 1065 down: 58 x 80 pixels of it show.
e2e_write_settings "$dir" Left=-60 Top=920
e2e_start_program "$dir" "$E2E_FAKED_START"
e2e_expect_eq "a position within reach is applied as read" "$(e2e_outer_position "$E2E_WINDOW")" "-60,920"
e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 10
e2e_expect_eq "and saves the position unchanged" \
    "$(e2e_setting "$dir" Left),$(e2e_setting "$dir" Top)" "-60,920"

e2e_write_settings "$dir" Left=-500 Top=3000
e2e_start_program "$dir" "$E2E_FAKED_START"
e2e_expect_eq "a position off the screen is brought back" "$(e2e_outer_position "$E2E_WINDOW")" "-32,878"
e2e_check "with the whole face in the bottom left corner" e2e_face_shows_clock 0 902
e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 10
e2e_expect_eq "and saves the new position" \
    "$(e2e_setting "$dir" Left),$(e2e_setting "$dir" Top)" "-32,878"

e2e_write_settings "$dir" Left=400 Top=300
e2e_start_program "$dir" "$E2E_FAKED_START"
e2e_drag 475 385 100 60
e2e_check "a drag on the face moves the window" e2e_poll 5 e2e_outer_is "500,360"
e2e_check "the face moved with it" e2e_face_shows_clock 532 384
e2e_drag 560 420 -30 -20
e2e_check "and moves it again" e2e_poll 5 e2e_outer_is "470,340"
e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 10
e2e_expect_eq "the close saves the new position" \
    "$(e2e_setting "$dir" Left),$(e2e_setting "$dir" Top)" "470,340"

e2e_finish
