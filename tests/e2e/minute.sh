#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The clock on the real wall clock. Idle in clock mode it wakes once a minute, not every second;
# the face shows the new minute within 50 ms of the minute's start, not before it; and a new time
# zone shows within a second: the /etc/localtime link replaced in a mount namespace of the
# scenario's own, whose /etc is a copy, so that the machine's own zone is never touched.
# Helpers below run through e2e_poll and e2e_check.
# shellcheck disable=SC2317
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_setup

# The face at the default place shows the wall clock's time in ZONE, give or take a second.
face_shows_now_in() {
    local now
    now=$(date +%s)
    # shellcheck disable=SC2046
    e2e_face_is 432 324 1 $(e2e_display_values "$1" $((now - 1)) "$now" $((now + 1)))
}

# Voluntary context switches of the program's main thread: each is a sleep it woke from. The
# thread Qt reads the X connection with has its own, and is not counted.
main_thread_wakeups() {
    sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' \
        "/proc/$E2E_PROGRAM_PID/task/$E2E_PROGRAM_PID/status"
}

# --- Idle: one wake-up a minute, and the new minute on time ----------------------------------

dir=$(e2e_new_program_dir)
# The real clock (no faked time), in UTC: the program is the process started.
e2e_start_program "$dir"
started=$(date +%s)
e2e_check "the face shows the time" e2e_poll 5 face_shows_now_in UTC

counting=
if e2e_except_on wine "the wake-ups of the main thread" \
    "Wine's threads and its server take part in every wait of the Windows program"; then
    counting=1
    # Start-up work is over: Qt trims its pixmap cache once, 30 s after the window's icons were
    # made. The idle minute then holds the next minute's start.
    left=$((started + 35 - $(date +%s)))
    ((left <= 0)) || sleep "$left"
    idle_from=$(date +%s)
    wakeups_from=$(main_thread_wakeups)
fi

# The next minute's start at least a second ahead, so the grabs are ready for it; a grab 20 ms
# before it and then every 2 ms up to 50 ms after it.
minute_ns=60000000000
boundary=$((($(e2e_now_ns) + 1000000000) / minute_ns * minute_ns + minute_ns))
moments=($((boundary - 20000000)))
for ((ms = 2; ms <= 50; ms += 2)); do moments+=($((boundary + ms * 1000000))); done
timings=$(e2e_grab_at 432 324 86 122 "$E2E_DIR/minute" "${moments[@]}")
old_value=$(e2e_display_values UTC $((boundary / 1000000000 - 1)))
new_value=$(e2e_display_values UTC $((boundary / 1000000000)))

if [[ -n "$counting" ]]; then
    left=$((idle_from + 60 - $(date +%s)))
    ((left <= 0)) || sleep "$left"
    wakeups=$(($(main_thread_wakeups) - wakeups_from))
    e2e_log "note: the main thread woke $wakeups times in $(($(date +%s) - idle_from)) s of" \
        "clock mode"
    e2e_check "at most 2 wake-ups in an idle minute ($wakeups)" test "$wakeups" -le 2
fi

e2e_check "20 ms before the minute's start, the face shows the minute before" \
    e2e_picture_is_face "$E2E_DIR/minute-0.ppm" before-the-minute 1 "$old_value"
last=$((${#moments[@]} - 1))
e2e_check "50 ms after the minute's start, the face shows the new minute" \
    e2e_picture_is_face "$E2E_DIR/minute-$last.ppm" after-the-minute 1 "$new_value"
# How late: the first grab with the new minute was answered so many ms after the minute began.
for ((n = 1; n <= last; n++)); do
    if e2e_picture_is_face "$E2E_DIR/minute-$n.ppm" "grab-$n" 1 "$new_value" 2>/dev/null; then
        e2e_log "note: the face showed the new minute at most" \
            "$(awk -v n="$n" '$1 == n { print 2 * n + $3 }' <<<"$timings") ms after its start"
        break
    fi
done

e2e_key F5
e2e_check "F5 closes the program" e2e_wait_program_end 20

# --- A new time zone under the running program -----------------------------------------------

if e2e_except_on wine "a new zone under the running program" \
    "the Windows program learns of a zone from the system's messages, tested under Wine by" \
    "tst_win32wallclock"; then
    if [[ $(id -u) != 0 ]]; then
        e2e_log "skip: a new zone under the running program (a mount namespace needs root)"
    else
        machine_zone=$(readlink /etc/localtime)
        etc="$E2E_DIR/etc"
        cp -a /etc "$etc" || e2e_abort "cannot copy /etc"
        ln -sfn /usr/share/zoneinfo/UTC "$etc/localtime"
        dir=$(e2e_new_program_dir)
        # Without TZ, the zone is the C library's /etc/localtime: here the copy's.
        # shellcheck disable=SC2016
        E2E_RUN_PREFIX=(env -u TZ unshare --mount --propagation private --
            sh -c 'mount --bind "$0" /etc && exec "$@"' "$etc")
        e2e_start_program "$dir"
        E2E_RUN_PREFIX=()
        e2e_check "the face shows the time in UTC" e2e_poll 5 face_shows_now_in UTC

        # As timedatectl does it: a new link renamed over the old one.
        ln -s /usr/share/zoneinfo/Asia/Kathmandu "$etc/localtime.new"
        mv -T "$etc/localtime.new" "$etc/localtime"
        changed=$(e2e_now_ns)
        e2e_grab_at 432 324 86 122 "$E2E_DIR/zone" $((changed + 1000000000)) >/dev/null
        # shellcheck disable=SC2046
        e2e_check "a second later the face shows the time in Kathmandu (+05:45)" \
            e2e_picture_is_face "$E2E_DIR/zone-0.ppm" new-zone 1 \
            $(e2e_display_values Asia/Kathmandu $((changed / 1000000000)) \
                $((changed / 1000000000 + 1)))
        e2e_key F5
        e2e_check "F5 closes the program" e2e_wait_program_end 20
        e2e_expect_eq "the machine's own zone is untouched" "$(readlink /etc/localtime)" \
            "$machine_zone"
    fi
fi

e2e_finish
