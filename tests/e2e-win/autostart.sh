#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# quorvane.exe under Wine: the first Accept writes Example A beside the executable; Accept with
# autostart ticked writes the value "Quorvane" under the machine-wide Run key with the program's
# full path; with the Run key deleted from the registry, the same Accept shows the error, stays in
# the options view and leaves the settings file as it was, and no key is made.
# shellcheck disable=SC2317
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

# Centres of controls on Pan_Opt (at 152,8 in the client area once the options view shows).
cbox_arun=(176 40)
sbut_ok=(236 179)
bytes_of() { od -An -c "$1" | tr -s ' \n' ' '; }
example_a=$(printf '[Option]\r\nAutoRun=0\r\nOnTop=0\r\nPanz=0\r\nTransp=0\r\nFix=0\r\nTranspVal=20\r\nLeft=400\r\nTop=300\r\n' | od -An -c | tr -s ' \n' ' ')

dir=$(e2e_new_program_dir)
e2e_start_program "$dir"
e2e_key F4
e2e_check "F4 opens the options" e2e_poll 10 e2e_is_panel_mode
e2e_click_client "${sbut_ok[@]}"
e2e_check "Accept returns to clock mode" e2e_poll 10 e2e_is_clock_mode
e2e_check "the first Accept writes Example A" e2e_poll 5 test -f "$dir/Quorvane.ini"
e2e_expect_eq "Example A, byte for byte" "$(bytes_of "$dir/Quorvane.ini")" "$example_a"
e2e_expect_eq "autostart off: no Run value" "$(e2e_run_value)" ""

e2e_key F4
e2e_check "F4 again" e2e_poll 10 e2e_is_panel_mode
e2e_click_client "${cbox_arun[@]}"
e2e_click_client "${sbut_ok[@]}"
e2e_check "Accept with autostart returns to clock mode" e2e_poll 10 e2e_is_clock_mode
e2e_expect_eq "the Run value holds the full path, without quotes" "$(e2e_run_value)" \
    "$(e2e_windows_path "$dir/quorvane.exe")"
e2e_expect_eq "AutoRun saved" "$(e2e_setting "$dir" AutoRun)" 1

# As on a machine where the key is missing (or the user may not open it): the value cannot be set.
wine reg delete "$E2E_RUN_KEY" /f >/dev/null 2>&1
e2e_check "the Run key is gone" e2e_poll 5 eval '! e2e_run_key_exists'
before=$(bytes_of "$dir/Quorvane.ini")
e2e_key F4
e2e_check "F4 with autostart ticked" e2e_poll 10 e2e_is_panel_mode
outer=$(e2e_outer_position "$E2E_WINDOW")
e2e_click_client "${sbut_ok[@]}"
e2e_check "Accept shows the error box" e2e_poll 10 e2e_find_dialog
e2e_snapshot error-box 0 0 1280 1024
cp "$E2E_DIR/error-box.ppm" "$E2E_LOG_DIR/autostart-error-box.ppm" 2>/dev/null
e2e_check "the options view stays" e2e_is_panel_mode
e2e_expect_eq "the window stays where it was" "$(e2e_outer_position "$E2E_WINDOW")" "$outer"
e2e_expect_eq "the settings file is unchanged" "$(bytes_of "$dir/Quorvane.ini")" "$before"
e2e_check "no Run key was made" eval '! e2e_run_key_exists'
xdotool windowactivate --sync "$E2E_DIALOG" >/dev/null 2>&1
xdotool key --clearmodifiers Return
e2e_check "the box goes" e2e_poll 10 eval '! e2e_find_dialog'
e2e_check "the options view is still there" e2e_is_panel_mode

# Clearing the option goes through without the key, and saves.
e2e_click_client "${cbox_arun[@]}"
e2e_click_client "${sbut_ok[@]}"
e2e_check "Accept without autostart returns to clock mode" e2e_poll 10 e2e_is_clock_mode
e2e_expect_eq "AutoRun cleared" "$(e2e_setting "$dir" AutoRun)" 0
e2e_check "still no Run key" eval '! e2e_run_key_exists'

e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_finish
