#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The clock can always be found. A place saved off every screen (with no taskbar button to fall
# back on) starts with the whole face on the screen, and F5 saves that place; a place partly off
# the screen but within reach is applied as read; the options view opened from such a face at the
# screen's edge comes up with Accept and Cancel on the screen.
# Helpers below run through e2e_poll and e2e_check.
# shellcheck disable=SC2317
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

# on_screen X Y W H: the rectangle lies wholly on the 1280x1024 screen.
on_screen() { (($1 >= 0 && $2 >= 0 && $1 + $3 <= 1280 && $2 + $4 <= 1024)); }

# The program's window, frame included, lies wholly on the screen.
window_on_screen() {
    e2e_client_geometry "$E2E_WINDOW" && e2e_frame_extents "$E2E_WINDOW" &&
        on_screen $((E2E_CX - E2E_FL)) $((E2E_CY - E2E_FT)) $((E2E_CW + E2E_FL + E2E_FR)) \
            $((E2E_CH + E2E_FT + E2E_FB))
}

# The face on the screen, whole: sets E2E_OX E2E_OY to the form's top-left (the face is 32,24 in).
face_on_screen() { e2e_find_face 0 0 1280 1024 && on_screen $((E2E_OX + 32)) $((E2E_OY + 24)) 86 122; }

dir=$(e2e_new_program_dir)
e2e_write_settings "$dir" Panz=1 Left=-500 Top=-500
e2e_start_program "$dir" "$E2E_FAKED_START"
e2e_check "the face shows whole on the screen" e2e_poll 10 face_on_screen
form="$E2E_OX,$E2E_OY"
if e2e_except_on wine "the least move, to the top left corner" \
    "openbox puts Wine's window wholly onto the screen by itself"; then
    e2e_expect_eq "moved the least way, to the top left corner" "$form" "-32,-24"
fi
for point in $((E2E_OX + 32)),$((E2E_OY + 24)) $((E2E_OX + 117)),$((E2E_OY + 145)); do
    e2e_check "the face's corner $point takes the pointer" \
        e2e_pointer_reaches "${point%,*}" "${point#*,}" "$E2E_WINDOW"
done
e2e_expect_eq "nothing is written before a save" \
    "$(e2e_setting "$dir" Left),$(e2e_setting "$dir" Top)" "-500,-500"
e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_expect_eq "and saves the place the clock was brought to" \
    "$(e2e_setting "$dir" Left),$(e2e_setting "$dir" Top)" "$form"

# 48 of the face's 86 columns on the screen: within reach, so left where it was put.
e2e_write_settings "$dir" Left=1200 Top=300
e2e_start_program "$dir" "$E2E_FAKED_START"
if e2e_except_on wine "a place within reach applied as read" \
    "openbox moves Wine's window wholly onto the screen by itself"; then
    e2e_expect_eq "a place within reach is applied as read" \
        "$(e2e_outer_position "$E2E_WINDOW")" "1200,300"
fi
e2e_key F4
e2e_check "F4 opens the panel window" e2e_poll 10 e2e_is_panel_mode
if e2e_except_on wine "the frame on the screen" \
    "openbox's frame round Wine's window is not part of the window the program knows"; then
    e2e_check "the whole panel window comes onto the screen" e2e_poll 10 window_on_screen
fi
e2e_poll 10 e2e_form_origin
# Accept and Cancel lie at 176,168 and 320,168 in the form, 120 x 22 each.
for button in Accept,176 Cancel,320; do
    x=$((E2E_OX + ${button#*,})) y=$((E2E_OY + 168))
    e2e_check "${button%,*} lies on the screen" on_screen "$x" "$y" 120 22
done
panel=$(e2e_outer_position "$E2E_WINDOW")
e2e_click_control SBut_Ok
e2e_check "Accept returns to clock mode" e2e_poll 10 e2e_is_clock_mode
clock=$(e2e_outer_position "$E2E_WINDOW")
if e2e_except_on wine "the clock where the panel window was" \
    "openbox's frame round Wine's window is not part of the window the program knows"; then
    e2e_expect_eq "the clock is where the panel window was" "$clock" "$panel"
fi
e2e_expect_eq "Accept saves that place" "$(e2e_setting "$dir" Left),$(e2e_setting "$dir" Top)" \
    "$clock"

e2e_finish
