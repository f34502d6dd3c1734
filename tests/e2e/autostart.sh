#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The program of a build of its own, in a folder with a blank. The first Accept writes every option
# beside the executable; Accept with autostart ticked writes the machine's autostart record (the
# entry under the first folder of $XDG_CONFIG_DIRS on Linux, the value "Quorvane" under the
# machine-wide Run key on Windows) that starts the program by its full path, quoted so the blank
# does not cut it short, and unticked removes it. Where the record cannot be written (its folder or key missing), the same
# Accept shows the error, stays in the options view and leaves the settings file as it was, and
# makes no folder or key.
# Helpers below run through e2e_poll and e2e_check.
# shellcheck disable=SC2317
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

every_option=$(printf '[Option]\r\nAutoRun=0\r\nOnTop=0\r\nPanz=0\r\nTransp=0\r\nFix=0\r\nTranspVal=20\r\nLeft=400\r\nTop=300\r\n' |
    od -An -c | tr -s ' \n' ' ')
no_place() { ! e2e_autostart_place_exists; }
no_dialog() { ! e2e_find_dialog; }

dir="$E2E_DIR/my clock"
mv "$(e2e_new_program_dir)" "$dir"
settings=$(e2e_settings_file "$dir")
e2e_start_program "$dir" "$E2E_FAKED_START"
e2e_change_options
e2e_check "the first Accept writes the settings file" e2e_poll 5 test -f "$settings"
e2e_expect_eq "every option with its default, byte for byte" "$(e2e_bytes_of "$settings")" \
    "$every_option"
e2e_expect_eq "autostart off: no record" "$(e2e_autostart_command)" ""

e2e_change_options CBox_Arun
e2e_expect_eq "the record starts the program by its full path" "$(e2e_autostart_command)" \
    "$(e2e_native_path "$(e2e_program_file "$dir")")"
e2e_expect_eq "AutoRun saved" "$(e2e_setting "$dir" AutoRun)" 1

e2e_change_options CBox_Arun
e2e_expect_eq "the record is gone" "$(e2e_autostart_command)" ""
e2e_expect_eq "AutoRun cleared" "$(e2e_setting "$dir" AutoRun)" 0

# As on a system without the place of the record, or where the user may not write there.
e2e_remove_autostart_place
e2e_check "the place of the record is gone" e2e_poll 5 no_place
before=$(e2e_bytes_of "$settings")
e2e_key F4
e2e_check "F4 with the place gone" e2e_poll 10 e2e_is_panel_mode
outer=$(e2e_outer_position "$E2E_WINDOW")
e2e_click_control CBox_Arun SBut_Ok
e2e_check "Accept shows the error box" e2e_poll 10 e2e_find_dialog
e2e_snapshot error-box 0 0 1280 1024
cp "$E2E_DIR/error-box.ppm" "$E2E_LOG_DIR/autostart-$E2E_PLATFORM-error-box.ppm" 2>/dev/null
e2e_check "the options view stays" e2e_is_panel_mode
e2e_expect_eq "the window stays where it was" "$(e2e_outer_position "$E2E_WINDOW")" "$outer"
e2e_expect_eq "the settings file is unchanged" "$(e2e_bytes_of "$settings")" "$before"
e2e_check "no place for the record was made" no_place
e2e_answer_dialog
e2e_check "the box goes" e2e_poll 10 no_dialog
e2e_check "the options view is still there" e2e_is_panel_mode

# Clearing the option goes through without the place, and saves.
e2e_click_control CBox_Arun SBut_Ok
e2e_check "Accept without autostart returns to clock mode" e2e_poll 10 e2e_is_clock_mode
e2e_expect_eq "AutoRun still off" "$(e2e_setting "$dir" AutoRun)" 0
e2e_check "still no place for the record" no_place

e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_finish
