#!/usr/bin/env bash
# Measures Quorvane side by side with the desktop clocks users already run (xclock and oclock from
# x11-apps), all under one private Xvfb server that this script starts and stops:
#   startup  from exec to the first map and the first Expose of the program's window, and the CPU
#            time the program used until the map, all its threads together;
#   memory   Private_Dirty, Rss and Pss from /proc/PID/smaps_rollup after a while running;
#   cpu      user + system time, and the scheduler's count, over a stretch of running in clock mode;
#   idle     wake-ups of the main thread (voluntary context switches) per idle minute in clock mode,
#            and the instructions it runs per idle minute (callgrind), beside xclock -digital and
#            oclock, which wake once a minute;
#   refresh  painting the face and handing it to the image view, in-process (Google Benchmark);
#   windows  the sizes of the Windows release in dist/ and of the Qt floor built for Windows, when
#            scripts/windows.sh has made them.
# Beside them runs the smallest Qt Widgets window (bench_qtfloor), built and started the same way:
# the Qt floor, what Qt itself costs, against which the goals for start-up and memory are set.
#
# This script only measures: every sample goes as one line into the figures file (see "Figures"
# below). bench/report.py then turns the figures into the tables and the verdicts on the goals of
# bench/goals.tsv, printed and written to bench/results.md.
#
# Usage: bench/run.sh          (builds with the bench preset of CMakePresets.json, in build/bench)
# Environment:
#   BENCH_RUNS=3               runs per figure
#   BENCH_STARTUP_RUNS=12      start-up runs per program (they are short and vary most)
#   BENCH_CPU_SECONDS=60       length of the CPU stretch
#   BENCH_MEMORY_SECONDS=10    running time before memory is read
#   BENCH_IDLE_SECONDS=60      length of the idle stretch (the figures are per minute)
#   BENCH_VALGRIND_SETTLE=45   start-up time under valgrind before the instructions are counted
#   BENCH_ONLY="startup memory cpu idle refresh windows"   run only these
#   BENCH_NO_BUILD=1           measure the build folder as it is, build nothing
#   BENCH_JOBS=N               parallel build jobs (default: the number of cores)
#   BENCH_FIGURES=FILE         where the figures go (default build/bench/figures.tsv)
#   BENCH_RESULTS=FILE         where the report goes (default bench/results.md)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$repo/build/bench

runs=${BENCH_RUNS:-3}
startup_runs=${BENCH_STARTUP_RUNS:-12}
cpu_seconds=${BENCH_CPU_SECONDS:-60}
memory_seconds=${BENCH_MEMORY_SECONDS:-10}
idle_seconds=${BENCH_IDLE_SECONDS:-60}
valgrind_settle=${BENCH_VALGRIND_SETTLE:-45}
only=${BENCH_ONLY:-startup memory cpu idle refresh windows}
figures=${BENCH_FIGURES:-$build/figures.tsv}
results=${BENCH_RESULTS:-$here/results.md}
settle_seconds=3 # start-up done before the CPU stretch begins

# What the benchmarks need beyond the build: the peers, Xvfb, Google Benchmark, the reporter's
# Python.
# shellcheck source=scripts/packages.sh
source "$repo/scripts/packages.sh"
# shellcheck source=scripts/xserver.sh
source "$repo/scripts/xserver.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

log() { printf '%s\n' "$*" >&2; }
die() {
    log "bench: $*"
    exit 1
}
wanted() { [[ " $only " == *" $1 "* ]]; }

for tool in Xvfb xclock oclock cmake awk python3 valgrind callgrind_control; do
    command -v "$tool" >/dev/null || die "$tool is missing (scripts/packages.sh lists it)"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-bench.XXXXXX")
declare -a started=()

cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    xserver_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- Figures -----------------------------------------------------------------------------------

# One line per sample, tab-separated: BENCHMARK SUBJECT QUANTITY VALUE. A figure measured several
# times has several lines; the reporter takes their median (or minimum). The benchmark "run"
# describes the run itself (subject "-"). A new figure is one more line here and, if it needs a
# table of its own, a few lines in bench/report.py; without one it is reported in a plain table.
mkdir -p "$(dirname "$figures")"
: >"$figures"
figure() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$figures"; }

# --- Build -------------------------------------------------------------------------------------

# Builds what the benchmarks need; a target that does not build is reported and left out.
build_targets() {
    if [[ ${BENCH_NO_BUILD:-0} == 1 ]]; then
        return
    fi
    if ! (cd "$repo" && cmake --preset bench) >"$tmp/configure.log" 2>&1; then
        tail -5 "$tmp/configure.log" >&2
        log "bench: configuring failed; measuring what exists"
    fi
    local target
    for target in bench_mapwait bench_refresh bench_qtfloor quorvane; do
        (cd "$repo" && cmake --build --preset bench --parallel "${BENCH_JOBS:-$(nproc)}" \
            --target "$target") >"$tmp/build-$target.log" 2>&1 ||
            log "bench: building $target failed; it is left out"
    done
}

build_targets

mapwait=$build/bench/bench_mapwait
if [[ ! -x $mapwait ]]; then
    # The helper needs nothing of the project, so it can be built on its own.
    mapwait=$tmp/bench_mapwait
    c++ -std=c++20 -O2 -o "$mapwait" "$here/mapwait.cpp" -lxcb ||
        die "cannot build bench/mapwait.cpp (needs libxcb1-dev)"
fi
refresh=$build/bench/bench_refresh

# The program runs from a folder of its own: it keeps its settings file beside the executable.
run_dir=$tmp/quorvane
mkdir -p "$run_dir"
have_quorvane=0
if [[ -x $build/quorvane ]]; then
    cp "$build/quorvane" "$run_dir/quorvane"
    have_quorvane=1
else
    log "bench: $build/quorvane does not exist; only the peers are measured"
fi

# --- X server ----------------------------------------------------------------------------------

xserver_start "$tmp" || die "no X server"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
log "Xvfb on $DISPLAY, no window manager"

# --- Programs ----------------------------------------------------------------------------------

# The programs by name. The windows are placed apart so that, run together, none covers another
# (Quorvane opens at its default 400,300).
floor="Qt Widgets floor"
peers=("quorvane" "xclock" "xclock -update 1" "oclock")
# The clocks that wake once a minute, and the one that wakes every second, for the idle figures.
idle_programs=("quorvane" "xclock -digital" "oclock" "xclock -update 1")

# set_command NAME: the program's command line, in the array cmd.
set_command() {
    case $1 in
    quorvane) cmd=("$run_dir/quorvane") ;;
    xclock) cmd=(xclock -geometry +0+0) ;;
    "xclock -update 1") cmd=(xclock -update 1 -geometry +200+0) ;;
    oclock) cmd=(oclock -geometry +0+200) ;;
    "xclock -digital") cmd=(xclock -digital -geometry +200+200) ;;
    "$floor") cmd=("$build/bench/bench_qtfloor") ;;
    *) die "no program $1" ;;
    esac
}

available() {
    case $1 in
    quorvane) [[ $have_quorvane == 1 ]] ;;
    "$floor") [[ -x $build/bench/bench_qtfloor ]] ;;
    *) true ;;
    esac
}

# Starts a program in the background; its pid is left in last_pid.
start_program() {
    rm -f "$run_dir/Quorvane.ini"
    local -a cmd
    set_command "$1"
    "${cmd[@]}" >>"$tmp/programs.log" 2>&1 &
    last_pid=$!
    started+=("$last_pid")
}

stop_program() {
    kill -TERM "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# --- Start-up ----------------------------------------------------------------------------------

bench_startup() {
    local name line map_s expose_s map_cpu_s
    local -a cmd programs=("${peers[@]}" "$floor")
    figure run - startup_runs "$startup_runs"
    log "Start-up: $startup_runs runs per program, taken in turns, after one warm-up run each"
    for name in "${programs[@]}"; do
        available "$name" || continue
        set_command "$name"
        rm -f "$run_dir/Quorvane.ini"
        "$mapwait" -t 30 "${cmd[@]}" >/dev/null 2>>"$tmp/programs.log" || true
    done
    # In turns rather than one program after another, so a change in the machine's load while
    # this runs falls on every program alike.
    for ((i = 0; i < startup_runs; i++)); do
        for name in "${programs[@]}"; do
            available "$name" || continue
            set_command "$name"
            rm -f "$run_dir/Quorvane.ini"
            if line=$("$mapwait" -t 30 "${cmd[@]}" 2>>"$tmp/programs.log"); then
                read -r map_s expose_s map_cpu_s _ <<<"$line"
                figure startup "$name" map_ms "$(awk -v v="$map_s" 'BEGIN { print v * 1000 }')"
                figure startup "$name" expose_ms "$(awk -v v="$expose_s" 'BEGIN { print v * 1000 }')"
                # A negative CPU time means mapwait could not read the program's clock.
                awk -v v="$map_cpu_s" 'BEGIN { exit !(v >= 0) }' &&
                    figure startup "$name" cpu_ms "$(awk -v v="$map_cpu_s" 'BEGIN { print v * 1000 }')"
            fi
        done
    done
}

# --- Memory ------------------------------------------------------------------------------------

bench_memory() {
    local name pid dirty rss pss
    local -a programs=("${peers[@]}" "$floor")
    figure run - memory_runs "$runs"
    figure run - memory_seconds "$memory_seconds"
    log "Memory: $runs runs per program, read after ${memory_seconds} s"
    for name in "${programs[@]}"; do
        available "$name" || continue
        for ((i = 0; i < runs; i++)); do
            start_program "$name"
            pid=$last_pid
            sleep "$memory_seconds"
            if [[ -r /proc/$pid/smaps_rollup ]] && kill -0 "$pid" 2>/dev/null; then
                read -r dirty rss pss < <(awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 }
                    /^Private_Dirty:/ { d = $2 } END { print d, r, p }' "/proc/$pid/smaps_rollup")
                figure memory "$name" private_dirty_kib "$dirty"
                figure memory "$name" rss_kib "$rss"
                figure memory "$name" pss_kib "$pss"
            fi
            stop_program "$pid"
        done
    done
}

# --- CPU while ticking -------------------------------------------------------------------------

# utime + stime of a process, in ms (fields 14 and 15 of /proc/PID/stat, after the command name).
cpu_ms() {
    local ticks
    ticks=$(sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }')
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { print t * 1000 / hz }'
}

# Time on a CPU as the scheduler counts it, in ms (first field of /proc/PID/schedstat, in ns).
sched_ms() { awk '{ print $1 / 1e6 }' "/proc/$1/schedstat" 2>/dev/null || true; }

# start_together NAME...: starts each program that is available, its id in the caller's pids
# array, and lets their start-up settle.
start_together() {
    local name
    for name in "$@"; do
        available "$name" || continue
        start_program "$name"
        pids[$name]=$last_pid
    done
    sleep "$settle_seconds"
}

bench_cpu() {
    local name pid
    declare -A pids cpu0 sched0
    figure run - cpu_runs "$runs"
    figure run - cpu_seconds "$cpu_seconds"
    figure run - settle_seconds "$settle_seconds"
    figure run - clock_tick_ms "$((1000 / $(getconf CLK_TCK)))"
    log "CPU: $runs runs of ${cpu_seconds} s, all programs together"
    for ((i = 0; i < runs; i++)); do
        start_together "${peers[@]}"
        for name in "${!pids[@]}"; do
            cpu0[$name]=$(cpu_ms "${pids[$name]}" 2>/dev/null || true)
            sched0[$name]=$(sched_ms "${pids[$name]}")
        done
        sleep "$cpu_seconds"
        for name in "${!pids[@]}"; do
            pid=${pids[$name]}
            if kill -0 "$pid" 2>/dev/null && [[ -n ${cpu0[$name]} ]]; then
                figure cpu "$name" utime_stime_ms \
                    "$(awk -v a="$(cpu_ms "$pid")" -v b="${cpu0[$name]}" 'BEGIN { print a - b }')"
                figure cpu "$name" sched_ms \
                    "$(awk -v a="$(sched_ms "$pid")" -v b="${sched0[$name]}" 'BEGIN { print a - b }')"
            fi
            stop_program "$pid"
        done
        pids=()
    done
}

# --- Idle in clock mode ------------------------------------------------------------------------

# Voluntary context switches of a process's main thread: each is a sleep it woke from. The thread
# Qt reads the X connection with counts its own.
main_thread_wakeups() {
    sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$1/task/$1/status"
}

# Wake-ups: the programs run natively, all together, for idle_seconds after the start-up, in
# $runs runs. Instructions: once, all together under callgrind, which counts nothing until it is
# switched on after the (slow) start-up under valgrind, and is asked for its figures after
# idle_seconds. Both are given per minute.
bench_idle() {
    local name pid run_pid totals
    declare -A pids wakeups0
    figure run - idle_runs "$runs"
    figure run - idle_seconds "$idle_seconds"
    log "Idle: $runs runs of ${idle_seconds} s for the wake-ups, one under callgrind"
    for ((i = 0; i < runs; i++)); do
        start_together "${idle_programs[@]}"
        for name in "${!pids[@]}"; do
            wakeups0[$name]=$(main_thread_wakeups "${pids[$name]}" || true)
        done
        sleep "$idle_seconds"
        for name in "${!pids[@]}"; do
            pid=${pids[$name]}
            if kill -0 "$pid" 2>/dev/null && [[ -n ${wakeups0[$name]} ]]; then
                figure idle "$name" wakeups_per_minute "$(awk -v a="$(main_thread_wakeups "$pid")" \
                    -v b="${wakeups0[$name]}" -v s="$idle_seconds" 'BEGIN { print (a - b) * 60 / s }')"
            fi
            stop_program "$pid"
        done
        pids=()
    done

    local -a cmd
    rm -f "$run_dir/Quorvane.ini"
    for name in "${idle_programs[@]}"; do
        available "$name" || continue
        set_command "$name"
        valgrind --tool=callgrind --instr-atstart=no \
            --callgrind-out-file="$tmp/callgrind.${name// /_}" "${cmd[@]}" \
            >>"$tmp/programs.log" 2>&1 &
        run_pid=$!
        started+=("$run_pid")
        pids[$name]=$run_pid
    done
    sleep "$valgrind_settle"
    for name in "${!pids[@]}"; do
        callgrind_control --instr=on "${pids[$name]}" >/dev/null 2>&1 || true
    done
    sleep "$idle_seconds"
    for name in "${!pids[@]}"; do
        callgrind_control --dump "${pids[$name]}" >/dev/null 2>&1 || true
        stop_program "${pids[$name]}"
        # The dump on request is the first numbered file; the one at the exit is left out.
        totals=$(sed -n 's/^totals: *//p' "$tmp/callgrind.${name// /_}.1" 2>/dev/null || true)
        [[ -n "$totals" ]] && figure idle "$name" instructions_per_minute \
            "$(awk -v t="${totals%% *}" -v s="$idle_seconds" 'BEGIN { print t * 60 / s }')"
    done
}

# --- The refresh -------------------------------------------------------------------------------

bench_refresh() {
    figure run - refresh_repetitions "$runs"
    if [[ ! -x $refresh ]]; then
        log "bench: $refresh was not built (the bench preset builds it); the refresh is left out"
        return
    fi
    log "Refresh: $runs repetitions"
    if ! "$refresh" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
        --benchmark_out="$tmp/refresh.json" --benchmark_out_format=json >"$tmp/refresh.log" 2>&1; then
        log "bench: bench_refresh failed: $(tail -1 "$tmp/refresh.log")"
        return
    fi
    # Per benchmark the median of the repetitions (or the single run when there was one): the CPU
    # time in µs and the counters, paints and X requests per refresh.
    python3 - "$tmp/refresh.json" >>"$figures" <<'EOF'
import json
import sys

scale = {"ns": 0.001, "us": 1.0, "ms": 1000.0, "s": 1e6}
entries = json.load(open(sys.argv[1], encoding="utf-8"))["benchmarks"]
medians = {e["run_name"]: e for e in entries if e.get("aggregate_name") == "median"}
singles = {e["run_name"]: e for e in entries if e.get("run_type") == "iteration"}
for name, entry in {**singles, **medians}.items():
    print(f"refresh\t{name}\tcpu_us\t{entry['cpu_time'] * scale[entry['time_unit']]:g}")
    for counter in ("paints", "x_requests"):
        if counter in entry:
            print(f"refresh\t{name}\t{counter}\t{entry[counter]:g}")
EOF
}

# The sizes of the Windows release, in bytes and MiB (2^20 bytes): the stripped quorvane.exe as the
# zip holds it, the zip and the installer of the project's version, as scripts/windows.sh left them
# in dist/; the program as the build leaves it, with its symbols (build/windows/quorvane.exe); and
# the Qt floor built the same way in that build folder (where it is built only for this) and
# stripped as the release strips the program.
windows_build=$repo/build/windows
bench_windows() {
    local version name zip msi floor_exe=$windows_build/bench_qtfloor.exe
    version=$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
    name=quorvane-$version-win64
    zip=$repo/dist/$name.zip msi=$repo/dist/$name.msi
    windows_size() {
        figure windows "$1" bytes "$2"
        figure windows "$1" mib "$(awk -v bytes="$2" 'BEGIN { printf "%.3f", bytes / 1048576 }')"
    }
    if [[ -f "$zip" && -f "$msi" ]]; then
        windows_size quorvane.exe "$(unzip -p "$zip" "$name/quorvane.exe" | wc -c)"
        windows_size zip "$(stat -c %s "$zip")"
        windows_size msi "$(stat -c %s "$msi")"
    else
        log "bench: no $name.zip and .msi in dist/ (scripts/windows.sh makes them); not measured"
    fi
    if [[ -f $windows_build/quorvane.exe ]]; then
        windows_size build/windows/quorvane.exe "$(stat -c %s "$windows_build/quorvane.exe")"
    fi
    if [[ ! -f $windows_build/CMakeCache.txt ]]; then
        log "bench: no $windows_build (scripts/windows.sh makes it); the Windows floor is left out"
        return 0
    fi
    if [[ ${BENCH_NO_BUILD:-0} != 1 ]] &&
        ! cmake --build "$windows_build" --target bench_qtfloor >"$tmp/build-floor.exe.log" 2>&1; then
        log "bench: building the Windows floor failed; it is left out"
        return 0
    fi
    [[ -f $floor_exe ]] || return 0
    x86_64-w64-mingw32-strip -o "$tmp/bench_qtfloor.exe" "$floor_exe"
    windows_size "$floor" "$(stat -c %s "$tmp/bench_qtfloor.exe")"
}

# --- The run -----------------------------------------------------------------------------------

figure run - date "$(date -u '+%Y-%m-%d %H:%M UTC')"
figure run - processor "$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
figure run - cores "$(nproc)"
figure run - kernel "$(uname -r)"
figure run - load "$(cut -d' ' -f1-3 /proc/loadavg)"
figure run - program "${build#"$repo"/}/quorvane"
figure run - commit "$(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown)"

wanted startup && bench_startup
wanted memory && bench_memory
wanted cpu && bench_cpu
wanted idle && bench_idle
wanted refresh && bench_refresh
wanted windows && bench_windows

log "Figures in $figures"
python3 "$here/report.py" "$figures" >"$tmp/results.md"
cat "$tmp/results.md"
cp "$tmp/results.md" "$results"
log "Written to $results"
