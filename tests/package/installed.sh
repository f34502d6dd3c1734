#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Debian package end to end, as people use it: installed with apt, started from /usr/bin by
# two users who each keep their own options (and run one clock each), removed and purged. Needs root (it installs and
# removes the package) and the package file:
#   tests/package/installed.sh dist/quorvane_<version>_<arch>.deb
# Each user's settings file lies in their own $XDG_CONFIG_HOME/quorvane (or ~/.config/quorvane), and
# so does their autostart entry (in .../autostart, made when missing), which needs no rights:
# nothing goes to /etc/xdg/autostart or under /usr, a user whose folder cannot be made is told so
# with the path; after a remove the users' autostart entries are inert (TryExec); a purge deletes
# everything the package installed and the machine's entry older versions wrote.
# Helpers below run through e2e_poll and e2e_check, and the platform driver reads E2E_RUN_ENV and
# E2E_RUN_PREFIX, which shellcheck cannot follow.
# shellcheck disable=SC2317,SC2034
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"

[[ $# == 1 && -f "$1" ]] || e2e_abort "usage: $0 PACKAGE.deb"
deb=$(realpath "$1")
[[ $(id -u) == 0 ]] || e2e_abort "run as root: the test installs and removes the package"
program=/usr/bin/quorvane
# The machine's autostart entry, which the packaged clock no longer writes (a minimal Debian has no
# such folder at all).
system_autostart=/etc/xdg/autostart/Quorvane.desktop
package_status() { dpkg-query -W -f='${db:Status-Status}' quorvane 2>/dev/null; }
status=$(package_status) || true
[[ -z "$status" || "$status" == not-installed ]] ||
    e2e_abort "quorvane is on this machine already ($status): purge it first"
[[ ! -e "$system_autostart" ]] ||
    e2e_abort "$system_autostart is there already: it would be purged"
made_system_folder=

e2e_setup
# The package goes again whatever happens, so a failed run leaves the machine as it was.
package_cleanup() {
    if [[ -n "$(package_status)" && "$(package_status)" != not-installed ]]; then
        apt-get purge -y -q quorvane >>"$E2E_DIR/apt.log" 2>&1
    fi
    rm -f "$system_autostart"
    if [[ -n "$made_system_folder" ]]; then rmdir "$(dirname "$system_autostart")"; fi
}
trap 'status=$?; package_cleanup; (exit "$status"); e2e_cleanup' EXIT
# The users' homes lie below the test's folder.
chmod 755 "$E2E_DIR"

apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@" >>"$E2E_DIR/apt.log" 2>&1; }

# expect_settings WHO FOLDER KEY=VALUE...: the settings file in FOLDER holds these values.
expect_settings() {
    local who=$1 folder=$2 pair
    shift 2
    for pair in "$@"; do
        e2e_expect_eq "$who: ${pair%%=*}" "$(e2e_setting "$folder" "${pair%%=*}")" "${pair#*=}"
    done
}

no_dialog() { ! e2e_find_dialog; }

# mode_and_owner PATH: "700 nobody" and the like.
mode_and_owner() { stat -c '%a %U' "$1"; }

e2e_check "apt installs the package" apt_get install "$deb"
e2e_check "the program is installed" test -x "$program"
mapfile -t installed < <(dpkg-query -L quorvane)
touch "$E2E_DIR/before-runs"

# Root, with $XDG_CONFIG_HOME set (to a path with a blank): on top and autostart, then a drag. The
# system's own configuration folders, not the scenarios' private one, in every run.
root_config="$E2E_DIR/root config"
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
e2e_change_options CBox_Arun CBox_Top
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
root_autostart="$root_config/autostart/Quorvane.desktop"
e2e_expect_eq "root: the autostart entry is root's own and names the program" \
    "$(grep -E '^(Exec|TryExec)=' "$root_autostart" | tr '\n' ' ')" \
    "Exec=$program TryExec=$program "
e2e_check "root: the autostart entry is valid" desktop-file-validate "$root_autostart"
e2e_expect_eq "root: its folder was made, private" \
    "$(mode_and_owner "$root_config/autostart")" "700 root"
e2e_check "root: no machine's autostart entry" test ! -e "$system_autostart"

# nobody, with a home of its own and a relative $XDG_CONFIG_HOME, which does not count: a drag,
# then transparency, no taskbar entry and autostart, which needs no rights (no error box).
home="$E2E_DIR/nobody"
mkdir -p "$home/runtime" && chmod 700 "$home/runtime" && chown -R nobody:nogroup "$home"
E2E_RUN_PREFIX=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
E2E_RUN_ENV=(HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime"
    XDG_CONFIG_HOME=relative/config XDG_CONFIG_DIRS=/etc/xdg)
e2e_start_program_at "$home" "$program"
e2e_expect_eq "nobody: root's options are not nobody's" \
    "$(e2e_outer_position "$E2E_WINDOW")" "400,300"
e2e_drag 475 385 -150 80
e2e_check "nobody: a drag moves the clock" e2e_poll 5 e2e_outer_is "250,380"
e2e_change_options CBox_Panz CBox_Transp CBox_Arun
e2e_check "nobody: no error box" no_dialog
e2e_key F5
e2e_check "nobody: F5 closes the clock" e2e_wait_program_end 10
nobody_folder="$home/.config/quorvane"
expect_settings nobody "$nobody_folder" AutoRun=1 OnTop=0 Panz=1 Transp=1 Fix=0 TranspVal=20 \
    Left=250 Top=380
e2e_expect_eq "nobody: the file is nobody's" "$(stat -c %U "$nobody_folder/Quorvane.ini")" nobody
e2e_expect_eq "nobody: ~/.config was made, private" "$(mode_and_owner "$home/.config")" \
    "700 nobody"
e2e_expect_eq "nobody: and the settings folder" "$(mode_and_owner "$nobody_folder")" "700 nobody"
e2e_check "nobody: the relative \$XDG_CONFIG_HOME was not used" test ! -e "$home/relative"
nobody_autostart="$home/.config/autostart/Quorvane.desktop"
e2e_expect_eq "nobody: the autostart entry is nobody's own and names the program" \
    "$(grep -E '^(Exec|TryExec)=' "$nobody_autostart" | tr '\n' ' ')" \
    "Exec=$program TryExec=$program "
e2e_expect_eq "nobody: its folder was made, private" \
    "$(mode_and_owner "$home/.config/autostart")" "700 nobody"
e2e_check "nobody: no machine's autostart entry" test ! -e "$system_autostart"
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

# Removed: the program is gone, the users' autostart entries stay in their homes, but their
# TryExec names a missing program, so a desktop skips them.
e2e_check "apt removes the package" apt_get remove quorvane
e2e_check "the program is gone" test ! -e "$program"
e2e_expect_eq "the users' entries' TryExec names the missing program, so sessions skip them" \
    "$(sed -n 's/^TryExec=//p' "$root_autostart" "$nobody_autostart" | tr '\n' ' ')" \
    "$program $program "

# As an older version of the package wrote it when an administrator ticked autostart.
if [[ ! -d "$(dirname "$system_autostart")" ]]; then
    mkdir -p "$(dirname "$system_autostart")" && made_system_folder=1
fi
printf '[Desktop Entry]\nType=Application\nName=Quorvane\nExec=%s\nTryExec=%s\n' \
    "$program" "$program" >"$system_autostart"
e2e_check "apt purges the package" apt_get purge quorvane
e2e_check "the machine's entry of an older version is gone" test ! -e "$system_autostart"
left=()
for path in "${installed[@]}"; do
    [[ -d "$path" && ! -L "$path" ]] && continue
    [[ -e "$path" || -L "$path" ]] && left+=("$path")
done
e2e_expect_eq "no file of the package is left" "${left[*]}" ""
e2e_check "its documentation folder is gone" test ! -e /usr/share/doc/quorvane
e2e_expect_eq "dpkg knows it no more" "$(package_status)" ""
e2e_check "the users' own settings and autostart entries stay" \
    test -f "$root_folder/Quorvane.ini" -a -f "$nobody_folder/Quorvane.ini" \
    -a -f "$root_autostart" -a -f "$nobody_autostart"

e2e_finish
