#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# First start without a settings file: the face alone at the default place, cut to its shape and
# showing the time; F4 shows the decorated panel window at the same outer place, where the keys do
# nothing, and Cancel returns; F5 closes and writes only the position. A second start: drags move
# the window, the options view opens where it went, and the close saves the new place.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

dir=$(e2e_new_program_dir)
if e2e_except_on wine "the start from a Wayland-like session" "Windows has no Wayland"; then
    # Started as in a Wayland session: the program must still come up on X, where it can place
    # itself.
    E2E_WAYLAND_SESSION=1
fi
e2e_start_program "$dir" "$E2E_FAKED_START"
E2E_WAYLAND_SESSION=

e2e_expect_eq "outer top-left by default" "$(e2e_outer_position "$E2E_WINDOW")" "400,300"
e2e_frame_extents "$E2E_WINDOW"
e2e_expect_eq "no frame in clock mode" "$E2E_FL,$E2E_FR,$E2E_FT,$E2E_FB" "0,0,0,0"
e2e_expect_eq "shape cut to the face" "$(e2e_shape_extents "$E2E_WINDOW")" "86x122+32+24"
e2e_check "the face shows the time at +32,+24" e2e_poll 5 e2e_face_shows_clock 432 324
e2e_check "nothing but the face is visible" e2e_only_rect_visible 400 300 492 252 32 24 86 122
desktop=$(e2e_window_at 20 20)
for point in 432,324 517,445; do
    e2e_check "the face's corner $point takes the pointer" \
        e2e_pointer_reaches "${point%,*}" "${point#*,}" "$E2E_WINDOW"
done
for point in 431,324 432,323 518,445 517,446; do
    e2e_expect_eq "the pointer at $point, beside the face, reaches the desktop" \
        "$(e2e_window_at "${point%,*}" "${point#*,}")" "$desktop"
done
e2e_expect_eq "not translucent" "$(e2e_opacity "$E2E_WINDOW")" none
e2e_check "not kept above" e2e_lacks_state "$E2E_WINDOW" _NET_WM_STATE_ABOVE
e2e_check "in the taskbar" e2e_lacks_state "$E2E_WINDOW" _NET_WM_STATE_SKIP_TASKBAR
e2e_check "the start writes no settings file" test ! -e "$(e2e_settings_file "$dir")"
if e2e_except_on wine "the icon sizes and the window class" \
    "Wine writes the exe's icon and names the class after the exe"; then
    icons=$(xprop -id "$E2E_WINDOW" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
    e2e_expect_eq "the program icon in both sizes" "$icons" "Icon (16 x 16) Icon (32 x 32) "
    e2e_expect_eq "the window class the launcher names" "$(xprop -id "$E2E_WINDOW" WM_CLASS)" \
        'WM_CLASS(STRING) = "quorvane", "quorvane"'
fi

e2e_key F4
e2e_check "F4 opens the decorated panel window" e2e_poll 10 e2e_is_panel_mode
if e2e_panel_frame_readable "the panel window's outer top-left and height"; then
    e2e_poll 5 e2e_outer_is "400,300"
    e2e_expect_eq "panel mode keeps the outer top-left" "$(e2e_outer_position "$E2E_WINDOW")" \
        "400,300"
    e2e_client_geometry "$E2E_WINDOW"
    e2e_expect_eq "outer height" $((E2E_CH + E2E_FT + E2E_FB)) 252
fi
e2e_form_origin
e2e_check "the face sits inside the frame" e2e_face_shows_clock $((E2E_OX + 32)) $((E2E_OY + 24))

# While a view is open the keys do nothing. Pan_Opt lies at 152,8 in the client area, 312 x 201.
options=($((E2E_OX + 152)) $((E2E_OY + 8)) 312 201)
e2e_snapshot options "${options[@]}"
e2e_key F5
e2e_key F1
sleep 0.5
e2e_check "F5 does nothing in the options view" e2e_program_running
e2e_check "F1 does nothing in the options view" e2e_same_as_snapshot options "${options[@]}"

e2e_click_control SBut_Cancel
e2e_check "Cancel returns to clock mode" e2e_poll 10 e2e_is_clock_mode
e2e_poll 5 e2e_outer_is "400,300"
e2e_expect_eq "Cancel keeps the place" "$(e2e_outer_position "$E2E_WINDOW")" "400,300"
e2e_check "the face again shows the time" e2e_poll 5 e2e_face_shows_clock 432 324

e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_expect_eq "exit status" "${E2E_EXIT:-}" 0
e2e_expect_eq "the close writes the position alone" "$(e2e_bytes_of "$(e2e_settings_file "$dir")")" \
    "$(printf '[Option]\r\nLeft=400\r\nTop=300\r\n' | od -An -c | tr -s ' \n' ' ')"

e2e_start_program "$dir" "$E2E_FAKED_START"
e2e_drag 475 385 100 60
e2e_check "a drag on the face moves the window" e2e_poll 5 e2e_outer_is "500,360"
e2e_check "the face moved with it" e2e_poll 5 e2e_face_shows_clock 532 384
e2e_drag 540 400 -20 10
e2e_check "a second drag moves it again" e2e_poll 5 e2e_outer_is "480,370"

e2e_key F4
e2e_check "F4 again" e2e_poll 10 e2e_is_panel_mode
if e2e_panel_frame_readable "the panel window's outer top-left after the drags"; then
    e2e_poll 5 e2e_outer_is "480,370"
    e2e_expect_eq "the panel window opens where the drag left it" \
        "$(e2e_outer_position "$E2E_WINDOW")" "480,370"
fi
e2e_click_control SBut_Cancel
e2e_check "Cancel returns to clock mode" e2e_poll 10 e2e_is_clock_mode
e2e_poll 5 e2e_outer_is "480,370"
e2e_expect_eq "Cancel keeps the moved position" "$(e2e_outer_position "$E2E_WINDOW")" "480,370"

e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_expect_eq "the close saves Left" "$(e2e_setting "$dir" Left)" 480
e2e_expect_eq "the close saves Top" "$(e2e_setting "$dir" Top)" 370

e2e_finish
