#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The per-user Windows installer under Wine: an older version installed silently, then
# this one over it; the program started from the Start-menu entry's target, at its place and cut
# to its shape; Accept writes Quorvane.ini beside it, F5 closes it; uninstalling removes the
# installed files and the entry and keeps the settings file. The installers are made from this
# build's quorvane.exe by scripts/windows-release.sh (QUORVANE_QT_PREFIX names Qt's prefix, for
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
e2e_check "a Start-menu entry" test -f "$shortcut"

# The entry's target, as Windows resolves it: the local path the link stores.
target=$(strings -a "$shortcut" | grep -i -m1 '^[a-z]:\\.*\\quorvane\.exe$')
e2e_expect_eq "the entry starts the installed program" "$(unix_path "$target")" \
    "$install_dir/quorvane.exe"

e2e_start_program "$(dirname "$(unix_path "$target")")"
e2e_expect_eq "outer top-left by default" "$(e2e_outer_position "$E2E_WINDOW")" "400,300"
e2e_expect_eq "shape cut to the face" "$(e2e_shape_extents "$E2E_WINDOW")" "86x122+32+24"
e2e_check "the face shows the time" e2e_poll 5 e2e_face_shows_clock 432 324
e2e_change_options
e2e_check "Accept writes Quorvane.ini beside the program" e2e_poll 5 test -f "$install_dir/Quorvane.ini"
e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20
e2e_expect_eq "the close saves Left" "$(e2e_setting "$install_dir" Left)" 400

wine msiexec /x "$new_msi" /qn >"$E2E_DIR/uninstall.log" 2>&1
e2e_expect_eq "uninstalling succeeds" "$?" 0
e2e_expect_eq "no longer among the installed programs" "$(installed_products)" ""
e2e_expect_eq "only the settings file is left" "$(cd "$install_dir" && ls)" Quorvane.ini
e2e_check "the Start-menu entry is gone" test ! -e "$shortcut"

e2e_finish
