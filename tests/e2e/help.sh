#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The help view (F1): the clock pauses and the time slider runs the face through the half-day;
# the menu keys do nothing while the view is open; OK returns to the running clock.
# Helpers below run through e2e_poll and e2e_check.
# shellcheck disable=SC2317
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

dir=$(e2e_new_program_dir)
e2e_start_program "$dir" "$E2E_FAKED_START"
face_in_panel() { e2e_form_origin && e2e_face_is $((E2E_OX + 32)) $((E2E_OY + 24)) 1 "$@"; }

e2e_key F1
e2e_check "F1 opens the help view in the panel window" e2e_poll 10 e2e_is_panel_mode
if e2e_panel_frame_readable "the panel window's outer top-left"; then
    e2e_poll 5 e2e_outer_is "400,300"
    e2e_expect_eq "same outer top-left" "$(e2e_outer_position "$E2E_WINDOW")" "400,300"
fi
e2e_form_origin
e2e_check "the face shows the time" e2e_face_shows_clock $((E2E_OX + 32)) $((E2E_OY + 24))

# Resting the pointer on the site link (Lab_Site) shows its two-line hint: an override-redirect
# window of the program, straight under the root, at least two lines of text high. The view was
# opened by a hide and show of the window, after which it must still count as active: an inactive
# window shows no tooltips.
two_line_tooltip_shown() { [[ $(e2e_popup_heights | sort -n | tail -1) -ge 24 ]]; }
read -r x y <<<"$(e2e_control_on_screen Lab_Site)"
xdotool mousemove "$x" "$y"
xdotool mousemove $((x + 2)) $((y + 1))
e2e_check "the site link shows its two-line hint" e2e_poll 10 two_line_tooltip_shown

# A click on the groove of RSlider_Time, across the client area, gives it the focus.
e2e_click_control RSlider_Time
e2e_key End
e2e_check "End on the slider: the face shows 11:59" e2e_poll 5 face_in_panel 719
e2e_key Home
e2e_check "Home on the slider: the face shows 0:00" e2e_poll 5 face_in_panel 0
e2e_key Right
e2e_check "Right on the slider: the face shows 0:01" e2e_poll 5 face_in_panel 1
# A tick would bring the current time back; the help view stops the clock.
sleep 1.5
e2e_check "the clock is paused in the help view" face_in_panel 1

client=("$E2E_CX" "$E2E_CY" "$E2E_CW" "$E2E_CH")
e2e_snapshot help "${client[@]}"
e2e_key F4
e2e_key F5
sleep 0.5
e2e_check "F5 does nothing in the help view" e2e_program_running
e2e_check "F4 does nothing in the help view" e2e_same_as_snapshot help "${client[@]}"

# OK of the help view.
e2e_click_control SBut_Ok2
e2e_check "OK returns to clock mode" e2e_poll 10 e2e_is_clock_mode
e2e_poll 5 e2e_outer_is "400,300"
e2e_expect_eq "at the same place" "$(e2e_outer_position "$E2E_WINDOW")" "400,300"
e2e_check "the clock runs again and shows the time" e2e_poll 5 e2e_face_shows_clock 432 324

e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_expect_eq "exit status" "${E2E_EXIT:-}" 0

e2e_finish
