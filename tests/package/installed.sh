#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Debian package end to end, as people use it: installed with apt, started from /usr/bin by
# two users who each keep their own options (and run one clock each), removed and purged. Needs root (it installs and
# removes the package) and the package file:
#   tests/package/installed.sh dist/quorvane_<version>_<arch>.deb
# Each user's settings file lies in their own $XDG_CONFIG_HOME/quorvane (or ~/.config/quorvane),
# nothing is written under /usr, a user whose folder cannot be made is told so with the path;
# after a remove the autostart entry an administrator made is inert (TryExec), a purge deletes it
# with everything else the package installed.
# Helpers below run through e2e_poll and e2e_check, and the platform driver reads E2E_RUN_ENV and
# E2E_RUN_PREFIX, which shellcheck cannot follow.
# shellcheck disable=SC2317,SC2034
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"

[[ $# == 1 && -f "$1" ]] || e2e_abort "usage: $0 PACKAGE.deb"
deb=$(realpath "$1")
[[ $(id -u) == 0 ]] || e2e_abort "run as root: the test installs and removes the package"
program=/usr/bin/quorvane
autostart=/etc/xdg/autostart/Quorvane.desktop
package_status() { dpkg-query -W -f='${db:Status-Status}' quorvane 2>/dev/null; }
status=$(package_status) || true
[[ -z "$status" || "$status" == not-installed ]] ||
    e2e_abort "quorvane is on this machine already ($status): purge it first"
[[ ! -e "$autostart" ]] || e2e_abort "$autostart is there already: it would be purged"

e2e_setup
# The package goes again whatever happens, so a failed run leaves the machine as it was.
package_cleanup() {
    if [[ -n "$(package_status)" && "$(package_status)" != not-installed ]]; then
        apt-get purge -y -q quorvane >>"$E2E_DIR/apt.log" 2>&1
    fi
    rm -f "$autostart"
}
trap 'status=$?; package_cleanup; (exit "$status"); e2e_cleanup' EXIT
# The users' homes lie below the test's folder.
chmod 755 "$E2E_DIR"

apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@" >>"$E2E_DIR/apt.log" 2>&1; }

# Centres of controls in the client area once the options view shows.
cbox_arun=(176 40)
cbox_top=(176 64)
cbox_panz=(176 88)
cbox_transp=(176 112)
sbut_ok=(236 179)

# change_options CONTROL...: F4, a click on each check box (each is clear at first), Accept.
change_options() {
    e2e_key F4
    e2e_check "F4 opens the options" e2e_poll 10 e2e_is_panel_mode
    local control
    for control in "$@"; do
        # shellcheck disable=SC2086
        e2e_click_client ${control}
    done
    e2e_click_client "${sbut_ok[@]}"
    e2e_check "Accept returns to clock mode" e2e_poll 10 e2e_is_clock_mode
}

# expect_settings WHO FOLDER KEY=VALUE...: the settings file in FOLDER holds these values.
expect_settings() {
    local who=$1 folder=$2 pair
    shift 2
    for pair in "$@"; do
        e2e_expect_eq "$who: ${pair%%=*}" "$(e2e_setting "$folder" "${pair%%=*}")" "${pair#*=}"
    done
}

# mode_and_owner PATH: "700 nobody" and the like.
mode_and_owner() { stat -c '%a %U' "$1"; }

e2e_check "apt installs the package" apt_get install "$deb"
e2e_check "the program is installed" test -x "$program"
mapfile -t installed < <(dpkg-query -L quorvane)
touch "$E2E_DIR/before-runs"

# Root, with $XDG_CONFIG_HOME set (to a path with a blank): on top and autostart, then a drag.
root_config="$E2E_DIR/root config"
# The system's own autostart folder, not the scenarios' private one.
E2E_RUN_ENV=(HOME="$E2E_DIR/root-home" XDG_CONFIG_HOME="$root_config" XDG_CONFIG_DIRS=/etc/xdg)
E2E_RUN_PREFIX=()
e2e_start_program_at "$E2E_DIR" "$program"
e2e_expect_eq "root: the first start is at the default place" \
    "$(e2e_outer_position "$E2E_WINDOW")" "400,300"
# One clock for each user: root's second start brings the running one forward and ends.
e2e_launch_another "$E2E_DIR" "$program" "$E2E_DIR/second-start.log"
e2e_check "root: a second start ends" e2e_wait_process "$E2E_OTHER_PID" 10
e2e_expect_eq "root: with status 0" "$E2E_EXIT" 0
e2e_expect_eq "root: and leaves one clock" "$(e2e_titled_windows | wc -l)" 1
change_options "${cbox_arun[*]}" "${cbox_top[*]}"
e2e_drag 475 385 100 60
e2e_check "root: a drag moves the clock" e2e_poll 5 e2e_outer_is "500,360"
e2e_key F5
e2e_check "root: F5 closes the clock" e2e_wait_program_end 10
root_folder="$root_config/quorvane"
expect_settings root "$root_folder" AutoRun=1 OnTop=1 Panz=0 Transp=0 Fix=0 TranspVal=20 \
    Left=500 Top=360
e2e_expect_eq "root: the settings folder was made, private" "$(mode_and_owner "$root_folder")" \
    "700 root"
e2e_check "root: nothing in the home, as \$XDG_CONFIG_HOME is set" test ! -e "$E2E_DIR/root-home"
e2e_expect_eq "the autostart entry names the program" \
    "$(grep -E '^(Exec|TryExec)=' "$autostart" | tr '\n' ' ')" \
    "Exec=$program TryExec=$program "
e2e_check "the autostart entry is valid" desktop-file-validate "$autostart"

# nobody, with a home of its own and a relative $XDG_CONFIG_HOME, which does not count: a drag,
# then transparency and no taskbar entry.
home="$E2E_DIR/nobody"
mkdir -p "$home/runtime" && chmod 700 "$home/runtime" && chown -R nobody:nogroup "$home"
E2E_RUN_PREFIX=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
E2E_RUN_ENV=(HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime"
    XDG_CONFIG_HOME=relative/config)
e2e_start_program_at "$home" "$program"
e2e_expect_eq "nobody: root's options are not nobody's" \
    "$(e2e_outer_position "$E2E_WINDOW")" "400,300"
e2e_drag 475 385 -150 80
e2e_check "nobody: a drag moves the clock" e2e_poll 5 e2e_outer_is "250,380"
change_options "${cbox_panz[*]}" "${cbox_transp[*]}"
e2e_key F5
e2e_check "nobody: F5 closes the clock" e2e_wait_program_end 10
nobody_folder="$home/.config/quorvane"
expect_settings nobody "$nobody_folder" AutoRun=0 OnTop=0 Panz=1 Transp=1 Fix=0 TranspVal=20 \
    Left=250 Top=380
e2e_expect_eq "nobody: the file is nobody's" "$(stat -c %U "$nobody_folder/Quorvane.ini")" nobody
e2e_expect_eq "nobody: ~/.config was made, private" "$(mode_and_owner "$home/.config")" \
    "700 nobody"
e2e_expect_eq "nobody: and the settings folder" "$(mode_and_owner "$nobody_folder")" "700 nobody"
e2e_check "nobody: the relative \$XDG_CONFIG_HOME was not used" test ! -e "$home/relative"
expect_settings "root, after nobody's run" "$root_folder" OnTop=1 Left=500 Top=360

# nobody again, in a home whose folders it may not make: F5 shows the error box; ended by the
# system, the same message goes to standard error, with the path.
locked="$E2E_DIR/locked home"
mkdir -p "$locked" && chmod 755 "$locked"
E2E_RUN_ENV=(HOME="$locked" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime")
e2e_start_program_at "$home" "$program"
e2e_key F5
e2e_check "a refused save shows the error box" e2e_poll 10 e2e_find_dialog
e2e_answer_dialog
e2e_check "once answered, the clock ends" e2e_wait_program_end 10
e2e_start_program_at "$home" "$program"
kill -TERM "$E2E_PROGRAM_PID"
e2e_check "SIGTERM ends the clock" e2e_wait_program_end 10
e2e_check "the refusal names the settings file" grep -qxF \
    "$E2E_TITLE: Unable to write to $locked/.config/quorvane/Quorvane.ini." "$E2E_DIR/program.log"
e2e_check "no folder was made" test ! -e "$locked/.config"

# Nothing under /usr changed: no settings file, the package's files as installed, nothing new
# that is nobody's or the program's.
e2e_expect_eq "no settings file under /usr" "$(find /usr -xdev -iname 'quorvane.ini*')" ""
e2e_expect_eq "the installed files are unchanged (dpkg --verify)" "$(dpkg --verify quorvane)" ""
e2e_expect_eq "nothing new under /usr from the runs" \
    "$(find /usr -xdev -newer "$E2E_DIR/before-runs" \( -user nobody -o -iname '*quorvane*' \))" ""

# Removed: the program is gone, the administrator's autostart entry stays until the purge, but
# its TryExec names a missing program, so a desktop skips it.
e2e_check "apt removes the package" apt_get remove quorvane
e2e_check "the program is gone" test ! -e "$program"
e2e_check "the autostart entry stays until the purge" test -f "$autostart"
e2e_expect_eq "its TryExec names the missing program, so sessions skip it" \
    "$(sed -n 's/^TryExec=//p' "$autostart")" "$program"

e2e_check "apt purges the package" apt_get purge quorvane
e2e_check "the autostart entry is gone" test ! -e "$autostart"
left=()
for path in "${installed[@]}"; do
    [[ -d "$path" && ! -L "$path" ]] && continue
    [[ -e "$path" || -L "$path" ]] && left+=("$path")
done
e2e_expect_eq "no file of the package is left" "${left[*]}" ""
e2e_check "its documentation folder is gone" test ! -e /usr/share/doc/quorvane
e2e_expect_eq "dpkg knows it no more" "$(package_status)" ""
e2e_check "the users' own settings stay" \
    test -f "$root_folder/Quorvane.ini" -a -f "$nobody_folder/Quorvane.ini"

e2e_finish
