#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# quorvane.exe under Wine, first start without a settings file: the face alone at the default
# place, cut to its shape and showing the time; F4 and Cancel, F1 and OK switch the shape and back;
# F5 closes and writes Example B beside the executable. A second run: a drag moves the window and
# the close saves where it went.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

dir=$(e2e_new_program_dir)
e2e_start_program "$dir"

e2e_expect_eq "outer top-left by default" "$(e2e_outer_position "$E2E_WINDOW")" "400,300"
e2e_frame_extents "$E2E_WINDOW"
e2e_expect_eq "no frame in clock mode" "$E2E_FL,$E2E_FR,$E2E_FT,$E2E_FB" "0,0,0,0"
e2e_expect_eq "shape cut to the face" "$(e2e_shape_extents "$E2E_WINDOW")" "86x122+32+24"
e2e_check "the face shows the time at +32,+24" e2e_poll 5 e2e_face_shows_clock 432 324
e2e_check "nothing but the face is visible" e2e_only_rect_visible 400 300 492 252 32 24 86 122
desktop=$(e2e_window_at 20 20)
e2e_check "the face takes the pointer" e2e_pointer_reaches 432 324 "$E2E_WINDOW"
e2e_expect_eq "beside the face the pointer reaches the desktop" "$(e2e_window_at 431 324)" "$desktop"
e2e_expect_eq "not translucent" "$(e2e_opacity "$E2E_WINDOW")" none
e2e_check "not kept above" e2e_lacks_state "$E2E_WINDOW" _NET_WM_STATE_ABOVE
e2e_check "in the taskbar" e2e_lacks_state "$E2E_WINDOW" _NET_WM_STATE_SKIP_TASKBAR
e2e_check "the start writes no settings file" test ! -e "$dir/Quorvane.ini"

e2e_key F4
e2e_check "F4 opens the decorated panel window" e2e_poll 10 e2e_is_panel_mode
e2e_client_geometry "$E2E_WINDOW"
e2e_check "the face sits inside the frame" e2e_face_shows_clock $((E2E_CX + 32)) $((E2E_CY + 24))
# Cancel: the centre of SBut_Cancel (Pan_Opt at 152,8; the button at 168,160, 120 x 22).
e2e_click $((E2E_CX + 152 + 168 + 60)) $((E2E_CY + 8 + 160 + 11))
e2e_check "Cancel returns to clock mode" e2e_poll 10 e2e_is_clock_mode
e2e_poll 5 e2e_outer_is "400,300"
e2e_expect_eq "Cancel keeps the place" "$(e2e_outer_position "$E2E_WINDOW")" "400,300"

e2e_key F1
e2e_check "F1 opens the help view" e2e_poll 10 e2e_is_panel_mode
e2e_client_geometry "$E2E_WINDOW"
# OK of the help view: the centre of SBut_Ok2 (Pan_Help at 152,8; the button at 168,152, 120 x 22).
e2e_click $((E2E_CX + 152 + 168 + 60)) $((E2E_CY + 8 + 152 + 11))
e2e_check "OK returns to clock mode" e2e_poll 10 e2e_is_clock_mode
e2e_poll 5 e2e_outer_is "400,300"
e2e_check "the face shows the time again" e2e_poll 5 e2e_face_shows_clock 432 324

e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_expect_eq "exit status" "${E2E_EXIT:-}" 0
e2e_expect_eq "the close writes Example B" "$(od -An -c "$dir/Quorvane.ini" | tr -s ' \n' ' ')" \
    "$(printf '[Option]\r\nLeft=400\r\nTop=300\r\n' | od -An -c | tr -s ' \n' ' ')"

e2e_start_program "$dir"
e2e_drag 475 385 100 60
e2e_check "a drag on the face moves the window" e2e_poll 5 e2e_outer_is "500,360"
e2e_check "the face moved with it" e2e_poll 5 e2e_face_shows_clock 532 384
e2e_drag 540 400 -20 10
e2e_check "a second drag moves it again" e2e_poll 5 e2e_outer_is "480,370"
e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_expect_eq "the close saves Left" "$(e2e_setting "$dir" Left)" 480
e2e_expect_eq "the close saves Top" "$(e2e_setting "$dir" Top)" 370

e2e_finish
