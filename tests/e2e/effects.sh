#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Start with every effect saved on: position, on top, no taskbar entry, most transparent, fixed.
# The effects hold in both modes; the options act live (transparency) or on Accept (on top,
# taskbar), and Accept saves them; Fix prevents the drag until it is unticked and accepted.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

dir=$(e2e_new_program_dir)
e2e_write_settings "$dir" AutoRun=0 OnTop=1 Panz=1 Transp=1 Fix=1 TranspVal=245 Left=100 Top=200
e2e_start_program "$dir" "$E2E_FAKED_START"

most_transparent=$(e2e_expected_opacity 245)
opaque=$(e2e_expected_opacity 0)

e2e_expect_eq "saved position applied" "$(e2e_outer_position "$E2E_WINDOW")" "100,200"
e2e_check "clock mode" e2e_is_clock_mode
e2e_check "kept above and out of the taskbar" e2e_poll 5 e2e_states_are on on
e2e_check "opacity 10 of 255" e2e_poll 5 e2e_opacity_is "$most_transparent"

e2e_drag 175 285 80 40
sleep 0.5
e2e_expect_eq "Fix=1 prevents the drag" "$(e2e_outer_position "$E2E_WINDOW")" "100,200"

e2e_key F4
e2e_check "F4 opens the panel window" e2e_poll 10 e2e_is_panel_mode
if e2e_panel_frame_readable "the panel window's outer top-left"; then
    e2e_poll 5 e2e_outer_is "100,200"
    e2e_expect_eq "same outer top-left in panel mode" "$(e2e_outer_position "$E2E_WINDOW")" \
        "100,200"
fi
e2e_check "panel mode is kept above and out of the taskbar" e2e_poll 5 e2e_states_are on on
e2e_check "panel mode keeps the opacity" e2e_poll 5 e2e_opacity_is "$most_transparent"

e2e_click_control CBox_Transp
e2e_check "unticking transparency makes the window opaque at once" e2e_poll 5 e2e_opacity_is "$opaque"
e2e_click_control CBox_Top CBox_Panz CBox_Fix
sleep 0.3
e2e_check "on top and taskbar wait for Accept" e2e_states_are on on

e2e_click_control SBut_Ok
e2e_check "Accept returns to clock mode" e2e_poll 10 e2e_is_clock_mode
e2e_check "Accept applies: not above, in the taskbar" e2e_poll 5 e2e_states_are off off
e2e_expect_eq "still opaque" "$(e2e_opacity "$E2E_WINDOW")" "$opaque"
e2e_poll 5 e2e_outer_is "100,200"
e2e_expect_eq "Accept keeps the position" "$(e2e_outer_position "$E2E_WINDOW")" "100,200"
for pair in AutoRun=0 OnTop=0 Panz=0 Transp=0 Fix=0 TranspVal=245 Left=100 Top=200; do
    e2e_expect_eq "Accept saves ${pair%%=*}" "$(e2e_setting "$dir" "${pair%%=*}")" "${pair#*=}"
done

e2e_drag 175 285 80 40
e2e_check "unfixed, a drag moves the window" e2e_poll 5 e2e_outer_is "180,240"

e2e_key F4
e2e_check "F4 again" e2e_poll 10 e2e_is_panel_mode
e2e_click_control CBox_Transp
e2e_check "ticking transparency restores the slider's opacity at once" \
    e2e_poll 5 e2e_opacity_is "$most_transparent"
e2e_click_control CBox_Top CBox_Panz SBut_Ok
e2e_check "Accept returns to clock mode" e2e_poll 10 e2e_is_clock_mode
e2e_check "Accept applies: above, out of the taskbar" e2e_poll 5 e2e_states_are on on
e2e_check "opacity kept through the switches" e2e_poll 5 e2e_opacity_is "$most_transparent"
for pair in OnTop=1 Panz=1 Transp=1 Fix=0 Left=180 Top=240; do
    e2e_expect_eq "Accept saves ${pair%%=*}" "$(e2e_setting "$dir" "${pair%%=*}")" "${pair#*=}"
done

e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_expect_eq "the close saves Left" "$(e2e_setting "$dir" Left)" 180
e2e_expect_eq "the close saves Top" "$(e2e_setting "$dir" Top)" 240

e2e_finish
