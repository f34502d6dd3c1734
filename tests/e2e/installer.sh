#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The per-user Windows installer under Wine: an older version installed silently, then this one
# over it, which keeps the settings file; the program started from the Start-menu entry's target,
# at its place and cut to its shape; Accept with autostart writes Quorvane.ini beside it and the
# user's own Run value (the path quoted, the key made when missing, nothing under HKLM), F5 closes
# it; the removal an upgrade makes keeps that value; uninstalling removes the installed files, the
# entry and the program's Run value, and keeps the settings file. The installers are made from
# this build's programs by scripts/windows-release.sh (QUORVANE_QT_PREFIX names Qt's prefix, for
# the notices).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_skip_on linux "the Linux program is installed by cmake --install (the install scenario)"
e2e_setup

root=$QUORVANE_SOURCE_DIR
build=$QUORVANE_BUILD_DIR
# shellcheck source=../../scripts/sourcetree.sh
source "$root/scripts/sourcetree.sh"
version=$(build_version "$build") || e2e_abort "no version"
bash "$root/scripts/windows-release.sh" --version 0.9 "$build" "$QUORVANE_QT_PREFIX" \
    "$E2E_DIR/old" >"$E2E_DIR/release-old.log" 2>&1 || e2e_abort "$(cat "$E2E_DIR/release-old.log")"
bash "$root/scripts/windows-release.sh" "$build" "$QUORVANE_QT_PREFIX" \
    "$E2E_DIR/new" >"$E2E_DIR/release-new.log" 2>&1 || e2e_abort "$(cat "$E2E_DIR/release-new.log")"
old_msi=$(e2e_native_path "$E2E_DIR/old/quorvane-0.9-win64.msi")
new_msi=$(e2e_native_path "$E2E_DIR/new/quorvane-$version-win64.msi")

# The installed products as the list of installed programs has them: "{code}|||name" lines.
installed_products() { wine uninstaller --list 2>/dev/null | tr -d '\r' | grep '|||Quorvane$'; }
product_code() { msiinfo export "$1" Property | tr -d '\r' | awk -F '\t' '$1 == "ProductCode" { print $2 }'; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
local_app_data=$(unix_path "$(wine cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")
programs_menu=$(unix_path "$(wine cmd /c echo '%APPDATA%' 2>/dev/null | tr -d '\r')")/Microsoft/Windows/Start\ Menu/Programs
install_dir=$local_app_data/Programs/Quorvane
shortcut=$programs_menu/Quorvane.lnk
# The user's Run value "Quorvane" as it is stored, and under the machine's Run key.
user_run_value() { e2e_run_value "$E2E_USER_RUN_KEY"; }
machine_run_value() { e2e_run_value "$E2E_RUN_KEY"; }

wine msiexec /i "$old_msi" /qn >"$E2E_DIR/install-old.log" 2>&1
e2e_expect_eq "the older version installs" "$?" 0
e2e_expect_eq "it is among the installed programs" "$(installed_products)" \
    "$(product_code "$E2E_DIR/old/quorvane-0.9-win64.msi")|||Quorvane"
printf '[Option]\r\nLeft=400\r\nTop=300\r\n' >"$install_dir/Quorvane.ini"

wine msiexec /i "$new_msi" /qn >"$E2E_DIR/install-new.log" 2>&1
e2e_expect_eq "this version installs over it" "$?" 0
e2e_expect_eq "it replaced the older one in the list" "$(installed_products)" \
    "$(product_code "$E2E_DIR/new/quorvane-$version-win64.msi")|||Quorvane"
e2e_expect_eq "the installed files" "$(cd "$install_dir" && ls)" \
    "$(printf '%s\n' LICENSE.txt Quorvane.ini THIRD-PARTY-NOTICES.txt quorvane.exe)"
e2e_check "the upgrade keeps the settings file" grep -q '^Left=400' "$install_dir/Quorvane.ini"
rm "$install_dir/Quorvane.ini"
# As in a profile whose Run key is missing.
wine reg delete "$E2E_USER_RUN_KEY" /f >/dev/null 2>&1
e2e_expect_eq "no user's Run key" "$(user_run_value)" ""
e2e_check "a Start-menu entry" test -f "$shortcut"

# The entry's target, as Windows resolves it: the local path the link stores.
target=$(strings -a "$shortcut" | grep -i -m1 '^[a-z]:\\.*\\quorvane\.exe$')
e2e_expect_eq "the entry starts the installed program" "$(unix_path "$target")" \
    "$install_dir/quorvane.exe"

e2e_start_program "$(dirname "$(unix_path "$target")")"
e2e_expect_eq "outer top-left by default" "$(e2e_outer_position "$E2E_WINDOW")" "400,300"
e2e_expect_eq "shape cut to the face" "$(e2e_shape_extents "$E2E_WINDOW")" "86x122+32+24"
e2e_check "the face shows the time" e2e_poll 5 e2e_face_shows_clock 432 324
# Autostart needs no rights here: the installer's program writes the user's Run value.
e2e_change_options CBox_Arun
e2e_check "Accept writes Quorvane.ini beside the program" e2e_poll 5 test -f "$install_dir/Quorvane.ini"
e2e_expect_eq "AutoRun saved" "$(e2e_setting "$install_dir" AutoRun)" 1
e2e_expect_eq "the user's Run value starts the program, its path quoted" "$(user_run_value)" \
    "\"$target\""
e2e_expect_eq "nothing under the machine's Run key" "$(machine_run_value)" ""
e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_expect_eq "the close saves Left" "$(e2e_setting "$install_dir" Left)" 400

# The removal of the older version that an upgrade makes keeps the value: the new version lies at
# the same path. Windows' RemoveExistingProducts tells that removal apart by UPGRADINGPRODUCTCODE;
# Wine's leaves the property out (so under Wine an upgrade drops the value), so it is given here.
command_before=$(user_run_value)
wine msiexec /x "$new_msi" /qn UPGRADINGPRODUCTCODE='{00000000-0000-0000-0000-000000000001}' \
    >"$E2E_DIR/upgrade-removal.log" 2>&1
e2e_expect_eq "the removal of an upgrade succeeds" "$?" 0
e2e_expect_eq "and keeps the user's Run value" "$(user_run_value)" "$command_before"
wine msiexec /i "$new_msi" /qn >"$E2E_DIR/install-again.log" 2>&1
e2e_expect_eq "installed again" "$?" 0

# Another program's value under the same key.
wine reg add "$E2E_USER_RUN_KEY" /v Other /d 'C:\other.exe' /f >/dev/null 2>&1
wine msiexec /x "$new_msi" /qn >"$E2E_DIR/uninstall.log" 2>&1
e2e_expect_eq "uninstalling succeeds" "$?" 0
e2e_expect_eq "no longer among the installed programs" "$(installed_products)" ""
e2e_expect_eq "the program's Run value is gone" "$(user_run_value)" ""
e2e_expect_eq "another program's stays" "$(e2e_run_value "$E2E_USER_RUN_KEY" Other)" 'C:\other.exe'
e2e_expect_eq "only the settings file is left" "$(cd "$install_dir" && ls)" Quorvane.ini
e2e_check "the Start-menu entry is gone" test ! -e "$shortcut"

e2e_finish
