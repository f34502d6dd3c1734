#!/usr/bin/env bash
# Measures Quorvane side by side with the desktop clocks users already run (xclock and oclock from
# x11-apps), all under one private Xvfb server that this script starts and stops:
#   1. start-up: from exec to the first map and the first Expose of the program's window, and the
#      CPU time the program used until the map, all its threads together;
#   2. memory: Private_Dirty, Rss and Pss from /proc/PID/smaps_rollup after a while running;
#   3. CPU while ticking: user + system time over a stretch of running in clock mode;
#   4. the refresh in-process: painting the face and handing it to the image view.
# Beside them runs the smallest Qt Widgets window (bench_qtfloor), built and started the same way:
# the Qt floor, what Qt itself costs, against which the goals for start-up and memory are set.
# Each figure is the median of several runs (start-up gives the minimum too). Prints one Markdown
# table per benchmark and a table of the goals, and writes them all to bench/results.md.
#
# Usage: bench/run.sh          (builds with the bench preset of CMakePresets.json, in build/bench)
# Environment:
#   BENCH_RUNS=3               runs per figure
#   BENCH_STARTUP_RUNS=12      start-up runs per program (they are short and vary most)
#   BENCH_CPU_SECONDS=60       length of the CPU stretch
#   BENCH_MEMORY_SECONDS=10    running time before memory is read
#   BENCH_ONLY="startup memory cpu refresh"   run only these
#   BENCH_NO_BUILD=1           measure the build folder as it is, build nothing
#   BENCH_JOBS=N               parallel build jobs (default: the number of cores)
#   BENCH_RESULTS=FILE         where the Markdown goes (default bench/results.md)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$repo/build/bench

runs=${BENCH_RUNS:-3}
startup_runs=${BENCH_STARTUP_RUNS:-12}
cpu_seconds=${BENCH_CPU_SECONDS:-60}
memory_seconds=${BENCH_MEMORY_SECONDS:-10}
only=${BENCH_ONLY:-startup memory cpu refresh}
results=${BENCH_RESULTS:-$here/results.md}
settle_seconds=3 # start-up done before the CPU stretch begins

# What the benchmarks need beyond the build: the peers, Xvfb and Google Benchmark.
# shellcheck source=scripts/packages.sh
source "$repo/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

log() { printf '%s\n' "$*" >&2; }
die() {
    log "bench: $*"
    exit 1
}
wanted() { [[ " $only " == *" $1 "* ]]; }

for tool in Xvfb xclock oclock cmake awk; do
    command -v "$tool" >/dev/null || die "$tool is missing (Debian: xvfb, x11-apps, cmake, gawk)"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-bench.XXXXXX")
xvfb_pid=
declare -a started=()

cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [[ -n $xvfb_pid ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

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
            --target "$target") \
            >"$tmp/build-$target.log" 2>&1 ||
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

# Xvfb picks a free display itself and writes its number to the pipe once it accepts clients.
mkfifo "$tmp/display.fifo"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$tmp/display.fifo" \
    >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
display_number=
read -r -t 15 display_number <"$tmp/display.fifo" || true
[[ -n $display_number ]] || die "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=:$display_number
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
log "Xvfb on $DISPLAY, no window manager"

# --- Programs ----------------------------------------------------------------------------------

# Names and command lines. The windows are placed apart so that, run together, none covers
# another (Quorvane opens at its default 400,300).
names=("quorvane" "xclock" "xclock -update 1" "oclock")
command_of() {
    case $1 in
    quorvane) echo "$run_dir/quorvane" ;;
    xclock) echo "xclock -geometry +0+0" ;;
    "xclock -update 1") echo "xclock -update 1 -geometry +200+0" ;;
    oclock) echo "oclock -geometry +0+200" ;;
    "Qt Widgets floor") echo "$build/bench/bench_qtfloor" ;;
    esac
}
available() {
    case $1 in
    quorvane) [[ $have_quorvane == 1 ]] ;;
    "Qt Widgets floor") [[ -x $build/bench/bench_qtfloor ]] ;;
    *) true ;;
    esac
}

# Starts a program in the background; its pid is left in $last_pid.
start_program() {
    rm -f "$run_dir/Quorvane.ini"
    local -a cmd
    read -r -a cmd <<<"$(command_of "$1")"
    "${cmd[@]}" >>"$tmp/programs.log" 2>&1 &
    last_pid=$!
    started+=("$last_pid")
}

stop_program() {
    kill -TERM "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# --- Figures -----------------------------------------------------------------------------------

median() {
    printf '%s\n' "$@" | awk 'NF' | sort -g |
        awk '{ v[NR] = $1 } END {
            if (NR == 0) print "";
            else if (NR % 2) print v[(NR + 1) / 2];
            else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# fmt VALUE DECIMALS: a number, or a dash when there is none.
fmt() { [[ -n $1 ]] && awk -v v="$1" -v d="$2" 'BEGIN { printf "%.*f", d, v }' || printf '—'; }

# ratio OURS THEIRS: ours divided by theirs, or a dash.
ratio() {
    if [[ -n $1 && -n $2 ]] && awk -v b="$2" 'BEGIN { exit !(b > 0) }'; then
        awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
    else
        printf '—'
    fi
}

# verdict OURS LIMIT: whether OURS <= LIMIT.
verdict() {
    if [[ -z $1 || -z $2 ]]; then
        printf 'not measured'
    elif awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; then
        printf '**met**'
    else
        printf '**not met**'
    fi
}

out=$tmp/results.md
section() { printf '\n%s\n\n' "$*" >>"$out"; }
row() { printf '| %s |\n' "$(printf '%s | ' "$@" | sed 's/ | $//')" >>"$out"; }

# --- 1. Start-up -------------------------------------------------------------------------------

# Each goal met or missed, for the summary at the end: "goal|limit|figure|verdict" per line.
goals=$tmp/goals.txt
: >"$goals"
goal() { printf '%s|%s|%s|%s\n' "$@" >>"$goals"; }

# minimum VALUES...: the smallest, or nothing.
minimum() { printf '%s\n' "$@" | awk 'NF' | sort -g | head -1; }

bench_startup() {
    local name line map_s expose_s map_cpu_s n=$startup_runs
    # Beside the peers, the smallest Qt Widgets window started the same way: what Qt itself costs.
    local -a programs=("${names[@]}" "Qt Widgets floor")
    declare -A maps exposes cpus
    log "Start-up: $n runs per program, taken in turns, after one warm-up run each"
    for name in "${programs[@]}"; do
        available "$name" || continue
        local -a cmd
        read -r -a cmd <<<"$(command_of "$name")"
        rm -f "$run_dir/Quorvane.ini"
        "$mapwait" -t 30 "${cmd[@]}" >/dev/null 2>>"$tmp/programs.log" || true
    done
    # In turns rather than one program after another, so a change in the machine's load while
    # this runs falls on every program alike.
    for ((i = 0; i < n; i++)); do
        for name in "${programs[@]}"; do
            available "$name" || continue
            local -a cmd
            read -r -a cmd <<<"$(command_of "$name")"
            rm -f "$run_dir/Quorvane.ini"
            if line=$("$mapwait" -t 30 "${cmd[@]}" 2>>"$tmp/programs.log"); then
                read -r map_s expose_s map_cpu_s _ <<<"$line"
                maps[$name]+=" $(awk -v v="$map_s" 'BEGIN { print v * 1000 }')"
                exposes[$name]+=" $(awk -v v="$expose_s" 'BEGIN { print v * 1000 }')"
                cpus[$name]+=" $(awk -v v="$map_cpu_s" 'BEGIN { if (v >= 0) print v * 1000 }')"
            fi
        done
    done
    declare -A map expose_min expose_med cpu_min cpu_med
    for name in "${programs[@]}"; do
        # shellcheck disable=SC2086 # the runs are a blank-separated list of numbers
        map[$name]=$(median ${maps[$name]:-})
        # shellcheck disable=SC2086
        expose_min[$name]=$(minimum ${exposes[$name]:-})
        # shellcheck disable=SC2086
        expose_med[$name]=$(median ${exposes[$name]:-})
        # shellcheck disable=SC2086
        cpu_min[$name]=$(minimum ${cpus[$name]:-})
        # shellcheck disable=SC2086
        cpu_med[$name]=$(median ${cpus[$name]:-})
    done
    section "### Start-up: exec to the window's first map and first Expose, and CPU time used until the map (ms, $n runs)"
    row "Program" "Map (median)" "First Expose (min)" "First Expose (median)" \
        "CPU until mapped, all threads (min)" "CPU until mapped (median)" \
        "Quorvane ÷ this (Expose, median)" "Quorvane ÷ this (CPU, median)"
    row "---" "---:" "---:" "---:" "---:" "---:" "---:" "---:"
    for name in "${programs[@]}"; do
        available "$name" || continue
        row "$name" "$(fmt "${map[$name]:-}" 1)" "$(fmt "${expose_min[$name]:-}" 1)" \
            "$(fmt "${expose_med[$name]:-}" 1)" "$(fmt "${cpu_min[$name]:-}" 1)" \
            "$(fmt "${cpu_med[$name]:-}" 1)" \
            "$(ratio "${expose_med[quorvane]:-}" "${expose_med[$name]:-}")" \
            "$(ratio "${cpu_med[quorvane]:-}" "${cpu_med[$name]:-}")"
    done
    local floor="Qt Widgets floor" cpu_limit="" expose_limit=""
    [[ -n ${cpu_med[$floor]:-} ]] &&
        cpu_limit=$(awk -v x="${cpu_med[$floor]}" 'BEGIN { print 1.2 * x }')
    [[ -n ${expose_med[$floor]:-} ]] &&
        expose_limit=$(awk -v x="${expose_med[$floor]}" 'BEGIN { print 1.2 * x }')
    section "Goals, against the Qt Widgets floor (one label in a window, the same Qt, started the" \
        "same way): CPU until mapped ≤ 1.2 × the floor's ($(fmt "$cpu_limit" 1) ms by the medians):" \
        "$(verdict "${cpu_med[quorvane]:-}" "$cpu_limit"); first Expose ≤ 1.2 × the floor's" \
        "($(fmt "$expose_limit" 1) ms by the medians): $(verdict "${expose_med[quorvane]:-}" "$expose_limit")." \
        "By the minimums the ratios are $(ratio "${cpu_min[quorvane]:-}" "${cpu_min[$floor]:-}") (CPU)" \
        "and $(ratio "${expose_min[quorvane]:-}" "${expose_min[$floor]:-}") (first Expose)." \
        "The CPU time is the process CPU clock read the moment the map is seen, every thread counted."
    goal "Start-up: CPU until mapped ≤ 1.2 × the floor's (medians)" "$(fmt "$cpu_limit" 1) ms" \
        "$(fmt "${cpu_med[quorvane]:-}" 1) ms ($(ratio "${cpu_med[quorvane]:-}" "${cpu_med[$floor]:-}") ×)" \
        "$(verdict "${cpu_med[quorvane]:-}" "$cpu_limit")"
    goal "Start-up: first Expose ≤ 1.2 × the floor's (medians)" "$(fmt "$expose_limit" 1) ms" \
        "$(fmt "${expose_med[quorvane]:-}" 1) ms ($(ratio "${expose_med[quorvane]:-}" "${expose_med[$floor]:-}") ×)" \
        "$(verdict "${expose_med[quorvane]:-}" "$expose_limit")"
}

# --- 2. Memory ---------------------------------------------------------------------------------

bench_memory() {
    local name pid
    declare -A dirty rss pss
    # Beside the peers, what any Qt Widgets window costs: the part of our figure that is Qt's.
    local -a programs=("${names[@]}" "Qt Widgets floor")
    log "Memory: $runs runs per program, read after ${memory_seconds} s"
    for name in "${programs[@]}"; do
        available "$name" || continue
        local -a d=() r=() p=()
        for ((i = 0; i < runs; i++)); do
            start_program "$name"
            pid=$last_pid
            sleep "$memory_seconds"
            if [[ -r /proc/$pid/smaps_rollup ]] && kill -0 "$pid" 2>/dev/null; then
                local values
                values=$(awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } /^Private_Dirty:/ { d = $2 }
                    END { print d, r, p }' "/proc/$pid/smaps_rollup")
                read -r dv rv pv <<<"$values"
                d+=("$dv") r+=("$rv") p+=("$pv")
            fi
            stop_program "$pid"
        done
        dirty[$name]=$(median "${d[@]}")
        rss[$name]=$(median "${r[@]}")
        pss[$name]=$(median "${p[@]}")
    done
    local ours=${dirty[quorvane]:-}
    section "### Memory after ${memory_seconds} s (KiB, median of $runs)"
    row "Program" "Private_Dirty" "Rss" "Pss" "Quorvane ÷ this (Private_Dirty)"
    row "---" "---:" "---:" "---:" "---:"
    for name in "${programs[@]}"; do
        available "$name" || continue
        row "$name" "$(fmt "${dirty[$name]:-}" 0)" "$(fmt "${rss[$name]:-}" 0)" \
            "$(fmt "${pss[$name]:-}" 0)" "$(ratio "$ours" "${dirty[$name]:-}")"
    done
    local floor="Qt Widgets floor" limit=""
    [[ -n ${dirty[$floor]:-} ]] && limit=$(awk -v x="${dirty[$floor]}" 'BEGIN { print x + 300 }')
    local extra=
    [[ -n $ours && -n ${dirty[$floor]:-} ]] && extra=$(awk -v a="$ours" -v b="${dirty[$floor]}" 'BEGIN { print a - b }')
    section "Goal: Private_Dirty ≤ the Qt Widgets floor's + 300 KiB ($(fmt "$limit" 0) KiB):" \
        "$(verdict "$ours" "$limit"); Quorvane adds $(fmt "$extra" 0) KiB to the floor."
    goal "Memory: Private_Dirty ≤ the floor's + 300 KiB" "$(fmt "$limit" 0) KiB" \
        "$(fmt "$ours" 0) KiB (floor + $(fmt "$extra" 0))" "$(verdict "$ours" "$limit")"
}

# --- 3. CPU while ticking ----------------------------------------------------------------------

# utime + stime of a process, in ms (fields 14 and 15 of /proc/PID/stat, after the command name).
cpu_ms() {
    local ticks
    ticks=$(sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }')
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { print t * 1000 / hz }'
}

# Time on a CPU as the scheduler counts it, in ms (first field of /proc/PID/schedstat, in ns).
sched_ms() { awk '{ print $1 / 1e6 }' "/proc/$1/schedstat" 2>/dev/null || true; }

bench_cpu() {
    local name pid
    declare -A pids cpu0 sched0
    declare -A cpu_runs sched_runs
    log "CPU: $runs runs of ${cpu_seconds} s, all programs together"
    for ((i = 0; i < runs; i++)); do
        for name in "${names[@]}"; do
            available "$name" || continue
            start_program "$name"
            pids[$name]=$last_pid
        done
        sleep "$settle_seconds"
        for name in "${!pids[@]}"; do
            cpu0[$name]=$(cpu_ms "${pids[$name]}" 2>/dev/null || true)
            sched0[$name]=$(sched_ms "${pids[$name]}")
        done
        sleep "$cpu_seconds"
        for name in "${!pids[@]}"; do
            pid=${pids[$name]}
            if kill -0 "$pid" 2>/dev/null && [[ -n ${cpu0[$name]} ]]; then
                cpu_runs[$name]+=" $(awk -v a="$(cpu_ms "$pid")" -v b="${cpu0[$name]}" \
                    'BEGIN { print a - b }')"
                sched_runs[$name]+=" $(awk -v a="$(sched_ms "$pid")" -v b="${sched0[$name]}" \
                    'BEGIN { print a - b }')"
            fi
            stop_program "$pid"
        done
        pids=()
    done
    declare -A cpu sched
    for name in "${names[@]}"; do
        # shellcheck disable=SC2086 # the runs are a blank-separated list of numbers
        cpu[$name]=$(median ${cpu_runs[$name]:-})
        # shellcheck disable=SC2086
        sched[$name]=$(median ${sched_runs[$name]:-})
    done
    local ours=${cpu[quorvane]:-}
    section "### CPU while ticking: ${cpu_seconds} s after a ${settle_seconds} s start (ms, median of $runs)"
    row "Program" "utime + stime" "on CPU (scheduler, ns precision)" "Quorvane ÷ this (utime + stime)"
    row "---" "---:" "---:" "---:"
    for name in "${names[@]}"; do
        row "$name" "$(fmt "${cpu[$name]:-}" 0)" "$(fmt "${sched[$name]:-}" 1)" \
            "$(ratio "$ours" "${cpu[$name]:-}")"
    done
    local peer="xclock -update 1"
    section "Goal: no more CPU than $peer. By utime + stime ($(fmt "${cpu[$peer]:-}" 0) ms):" \
        "$(verdict "$ours" "${cpu[$peer]:-}"); by the scheduler's count" \
        "($(fmt "${sched[$peer]:-}" 1) ms): $(verdict "${sched[quorvane]:-}" "${sched[$peer]:-}")." \
        "utime and stime count whole clock ticks of $((1000 / $(getconf CLK_TCK))) ms, too coarse" \
        "for programs this quiet; the scheduler's figure is exact."
    goal "CPU while ticking ≤ $peer's (scheduler's count)" "$(fmt "${sched[$peer]:-}" 1) ms" \
        "$(fmt "${sched[quorvane]:-}" 1) ms" "$(verdict "${sched[quorvane]:-}" "${sched[$peer]:-}")"
}

# --- 4. The refresh ----------------------------------------------------------------------------

bench_refresh() {
    section "### The refresh in-process (Google Benchmark, µs of CPU, median of $runs repetitions)"
    if [[ ! -x $refresh ]]; then
        section "Not measured: $refresh was not built (configure with -DQUORVANE_BUILD_BENCH=ON)."
        return
    fi
    log "Refresh: $runs repetitions"
    "$refresh" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
        --benchmark_out="$tmp/refresh.json" --benchmark_out_format=json >"$tmp/refresh.log" 2>&1 ||
        {
            section "Not measured: bench_refresh failed ($(tail -1 "$tmp/refresh.log"))."
            return
        }
    # One line per median: name, CPU time in µs, paints and X requests per refresh.
    awk -F': ' '
        /"name":/ { gsub(/[",]/, "", $2); name = $2 }
        /"cpu_time":/ { gsub(/,/, "", $2); cpu[name] = $2 }
        /"time_unit":/ { gsub(/[",]/, "", $2); unit[name] = $2 }
        /"paints":/ { gsub(/,/, "", $2); paints[name] = $2 }
        /"x_requests":/ { gsub(/,/, "", $2); xreq[name] = $2 }
        END {
            # The median of the repetitions, or the single run when there was one.
            for (n in cpu) {
                base = n
                if (sub(/_median$/, "", base) == 0 && (n "_median") in cpu) continue
                if (n ~ /_(mean|stddev|cv)$/) continue
                f = unit[n] == "ms" ? 1000 : unit[n] == "us" ? 1 : 0.001
                print base, cpu[n] * f, (n in paints) ? paints[n] : "", (n in xreq) ? xreq[n] : ""
            }
        }' "$tmp/refresh.json" >"$tmp/refresh.txt"
    get() { awk -v n="$1" -v c="$2" '$1 == n { print $c }' "$tmp/refresh.txt"; }
    row "Face" "Paint the 25 cells" "Paint, hand over to Img" "Paint, hand over, repaint (events processed)" \
        "Paint events per refresh" "X requests per refresh"
    row "---" "---:" "---:" "---:" "---:" "---:"
    local case label
    for case in changed_minute all_cells_changed unchanged; do
        case $case in
        changed_minute) label="changed minute (10:37 → 10:38)" ;;
        all_cells_changed) label="every cell changed (11:59 → 0:00)" ;;
        unchanged) label="unchanged (10:37 again)" ;;
        esac
        row "$label" "$(fmt "$(get "BM_Paint/$case" 2)" 2)" \
            "$(fmt "$(get "BM_PaintAndHandOver/$case" 2)" 2)" \
            "$(fmt "$(get "BM_PaintHandOverAndRepaint/$case" 2)" 2)" \
            "$(fmt "$(get "BM_PaintHandOverAndRepaint/$case" 3)" 2)" \
            "$(fmt "$(get "BM_PaintHandOverAndRepaint/$case" 4)" 2)"
    done
    local worst requests
    worst=$(printf '%s\n' "$(get BM_PaintAndHandOver/changed_minute 2)" \
        "$(get BM_PaintAndHandOver/all_cells_changed 2)" \
        "$(get BM_PaintAndHandOver/unchanged 2)" | awk 'NF' | sort -g | tail -1)
    requests=$(get BM_PaintHandOverAndRepaint/unchanged 4)
    section "Goals: a face painted and handed over in ≤ 5 µs in every case (slowest $(fmt "$worst" 2) µs):" \
        "$(verdict "$worst" 5); an unchanged face sends nothing to the X server" \
        "($(fmt "$requests" 2) requests per refresh): $(verdict "$requests" 0)."
    goal "Refresh: painted and handed over ≤ 5 µs, every case (slowest)" "5.00 µs" \
        "$(fmt "$worst" 2) µs" "$(verdict "$worst" 5)"
    goal "Refresh: an unchanged face sends nothing to the X server" "0 requests" \
        "$(fmt "$requests" 2) requests" "$(verdict "$requests" 0)"
}

# --- Report ------------------------------------------------------------------------------------

{
    echo "## Benchmark results"
    echo
    echo "Run by \`bench/run.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC')," \
        "$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo), $(nproc) cores," \
        "Linux $(uname -r), load average $(cut -d' ' -f1-3 /proc/loadavg) at the start."
    echo "Quorvane from \`${build#"$repo"/}/quorvane\`$(git -C "$repo" rev-parse --short HEAD 2>/dev/null |
        sed 's/^/ at commit /')." \
        "Peers from x11-apps. One Xvfb server (1280×1024×24), no window manager: during the" \
        "start-up runs \`bench_mapwait\` answers the map requests itself. Ratios are Quorvane's" \
        "figure divided by the peer's; below 1 means Quorvane uses less."
} >"$out"

wanted startup && bench_startup
wanted memory && bench_memory
wanted cpu && bench_cpu
wanted refresh && bench_refresh

if [[ -s $goals ]]; then
    section "### Goals"
    row "Goal" "Limit" "Quorvane" "Verdict"
    row "---" "---:" "---:" "---"
    while IFS='|' read -r what limit figure result; do
        row "$what" "$limit" "$figure" "$result"
    done <"$goals"
fi

cat "$out"
cp "$out" "$results"
log "Written to $results"
