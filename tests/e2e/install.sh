#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# cmake --install into a per-user prefix whose path needs quoting: the program, the launcher entry
# (valid by desktop-file-validate, its Exec naming the installed program) and the icons. The
# program started as the launcher says keeps its settings beside itself. A staged install
# (DESTDIR) names the final path.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_skip_on wine "it installs a Linux build, with its launcher entry and icons; the Windows" \
    "program is a zip to unpack by hand"
e2e_setup

# e2e_exec_program (platform/linux.sh) undoes the Desktop Entry quoting of the Exec value.
entry_value() { sed -n "s/^$2=//p" "$1" | head -n 1; }

prefix="$E2E_DIR/Jo's \$HOME \"clocks\"/opt/quorvane"
"$QUORVANE_CMAKE" --install "$QUORVANE_BUILD_DIR" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 ||
    e2e_abort "cmake --install failed: $(cat "$E2E_DIR/install.log")"

entry="$prefix/share/applications/quorvane.desktop"
e2e_check "the program is installed" test -x "$prefix/bin/quorvane"
e2e_check "the launcher entry is installed" test -f "$entry"
for size in 16 32 64 128; do
    e2e_check "the ${size}x$size icon is the program's icon" \
        cmp "$QUORVANE_SOURCE_DIR/resources/images/icon$size.png" \
        "$prefix/share/icons/hicolor/${size}x$size/apps/quorvane.png"
done
validation=$(desktop-file-validate "$entry" 2>&1)
e2e_check "desktop-file-validate accepts the entry${validation:+: $validation}" \
    test -z "$validation"
e2e_expect_eq "Icon" "$(entry_value "$entry" Icon)" quorvane
e2e_expect_eq "Categories" "$(entry_value "$entry" Categories)" "Utility;Clock;"
exec_value=$(entry_value "$entry" Exec)
program=$(e2e_exec_program "$exec_value")
e2e_expect_eq "Exec names the installed program ($exec_value)" "$program" "$prefix/bin/quorvane"

# Started as a launcher does, from another folder.
e2e_start_program_at "$E2E_DIR" "$program"
e2e_expect_eq "the launched clock is at its place" "$(e2e_outer_position "$E2E_WINDOW")" "400,300"
e2e_key F5
e2e_check "F5 closes it" e2e_wait_program_end 10
e2e_expect_eq "its settings are kept beside it" "$(e2e_setting "$prefix/bin" Left)" 400
e2e_check "and not in the folder it was started from" test ! -e "$(e2e_settings_file "$E2E_DIR")"

# The same through GLib's launcher, where it is installed (Debian's libglib2.0-bin).
if command -v gio >/dev/null; then
    rm -f "$(e2e_settings_file "$prefix/bin")"
    E2E_RUN_PREFIX=(gio launch)
    e2e_start_program_at "$E2E_DIR" "$entry"
    E2E_RUN_PREFIX=()
    e2e_pass "gio launch starts the program"
    e2e_key F5
    e2e_check "it keeps its settings beside itself" e2e_poll 10 test -f "$(e2e_settings_file "$prefix/bin")"
else
    e2e_log "skip: gio is not installed, so no launch through GLib"
fi

# A staged install for a package: the entry names the final place, not the staging folder. A %
# in the path is doubled, as it would start a field code.
final='/opt/quorvane 100%'
DESTDIR="$E2E_DIR/stage" "$QUORVANE_CMAKE" --install "$QUORVANE_BUILD_DIR" --prefix "$final" \
    >"$E2E_DIR/stage.log" 2>&1 || e2e_abort "staged install failed: $(cat "$E2E_DIR/stage.log")"
staged="$E2E_DIR/stage$final/share/applications/quorvane.desktop"
e2e_check "the staged install holds the program" test -x "$E2E_DIR/stage$final/bin/quorvane"
e2e_expect_eq "the staged entry names the final path" "$(entry_value "$staged" Exec)" \
    '"/opt/quorvane 100%%/bin/quorvane"'
e2e_expect_eq "which reads back as the final path" \
    "$(e2e_exec_program "$(entry_value "$staged" Exec)")" "$final/bin/quorvane"

e2e_finish
