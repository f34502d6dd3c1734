# shellcheck shell=bash
# A private X server, with a window manager if asked, for the end-to-end tests, the Windows tests
# under Wine and the benchmarks. Sourced; needs bash; works with and without set -e.
#
#   xserver_start [--wm] [--screen WxH] [--resizable WxH...] LOG_DIR
#       Starts Xvfb on a display it picks itself (-displayfd, so suites running side by side never
#       meet on one server), with a black root, and exports DISPLAY. With --wm it then starts
#       openbox and waits until openbox has announced itself (_NET_SUPPORTING_WM_CHECK) and loaded
#       its theme: a client mapped before that may never be managed. The servers' output goes to
#       LOG_DIR/xvfb.log and LOG_DIR/openbox.log; openbox runs with a home of its own,
#       LOG_DIR/openbox-home, where it keeps its log file and finds no user's configuration.
#       Returns non-zero, with the reason on standard error, when either does not come up.
#       --resizable (once per size) starts Xorg with Debian's dummy video driver instead, whose
#       screen `xrandr -s WxH` can change at run time to any of the sizes given or the first one
#       (Xvfb keeps the size it started with). Xorg runs so only as root; its log is
#       LOG_DIR/xorg.log.
#   xserver_stop
#       Ends what xserver_start started, the window manager before the server, each by its own id.

XSERVER_PIDS=()

xserver_start() {
    local wm=0 screen=1280x1024 log_dir sizes=()
    while (($# > 1)); do
        case $1 in
        --wm) wm=1 ;;
        --screen)
            screen=$2
            shift
            ;;
        --resizable)
            sizes+=("$2")
            shift
            ;;
        *)
            echo "xserver_start: unknown option $1" >&2
            return 2
            ;;
        esac
        shift
    done
    log_dir=${1:?xserver_start: the log folder is missing}

    local fifo="$log_dir/displayfd" server_log number=
    rm -f "$fifo"
    mkfifo "$fifo" || return 1
    if ((${#sizes[@]} > 0)); then
        server_log="$log_dir/xorg.log"
        xserver_dummy_config "$screen" "${sizes[@]}" >"$log_dir/xorg.conf" || return 1
        Xorg -displayfd 3 -config "$log_dir/xorg.conf" -logfile "$server_log" -ac -br -noreset \
            -nolisten tcp 3>"$fifo" >"$log_dir/xorg.out" 2>&1 &
    else
        server_log="$log_dir/xvfb.log"
        Xvfb -displayfd 3 -ac -br -noreset -nolisten tcp -screen 0 "${screen}x24" \
            3>"$fifo" >"$server_log" 2>&1 &
    fi
    XSERVER_PIDS+=($!)
    read -r -t 20 number <"$fifo" || true
    rm -f "$fifo"
    if [[ -z "$number" ]]; then
        echo "the X server did not start: $(cat "$server_log" "$log_dir/xorg.out" 2>/dev/null)" >&2
        return 1
    fi
    export DISPLAY=":$number"
    ((wm)) || return 0

    local wm_home="$log_dir/openbox-home"
    mkdir -p "$wm_home" || return 1
    HOME="$wm_home" XDG_CACHE_HOME="$wm_home/.cache" XDG_CONFIG_HOME="$wm_home/.config" \
        XDG_DATA_HOME="$wm_home/.local/share" XDG_STATE_HOME="$wm_home/.local/state" \
        openbox --sm-disable >"$log_dir/openbox.log" 2>&1 &
    XSERVER_PIDS+=($!)
    local deadline=$((SECONDS + 60))
    until xserver_wm_ready; do
        if ((SECONDS >= deadline)); then
            echo "openbox did not come up: $(cat "$log_dir/openbox.log")" >&2
            return 1
        fi
        sleep 0.1
    done
}

# xserver_dummy_config WxH...: an Xorg configuration with the dummy driver and no input devices
# (the server's virtual pointer and keyboard take xdotool's input), starting at the first size. The
# driver offers a size only with a mode line for it, and never more than the virtual screen, which
# is as wide and as high as the largest.
xserver_dummy_config() {
    local size width height max_width=0 max_height=0 modes='' modelines=''
    for size in "$@"; do
        if [[ ! "$size" =~ ^([0-9]+)x([0-9]+)$ ]]; then
            echo "xserver_start: not a size: $size" >&2
            return 1
        fi
        width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
        ((width > max_width)) && max_width=$width
        ((height > max_height)) && max_height=$height
        # gtf's line, under the plain name that xrandr -s is given.
        modelines+=$(gtf "$width" "$height" 60 |
            sed -n "s/^ *Modeline \"[^\"]*\"/    Modeline \"$size\"/p")$'\n'
        modes+=" \"$size\""
    done
    # The driver's memory, in KiB: twice the virtual screen at 32 bits a pixel, as a change of
    # size makes the new frame buffer before it lets go of the old one.
    local video_ram=$(((max_width * max_height * 4 * 2 + 1023) / 1024))
    cat <<END
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam $video_ram
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
${modelines}EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes$modes
        Virtual $max_width $max_height
    EndSubSection
EndSection
END
}

# openbox announces itself early and names its theme once the theme (and its fonts) are loaded.
xserver_wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _OB_THEME 2>/dev/null | grep -q ' = '
}

xserver_stop() {
    local i pid
    for ((i = ${#XSERVER_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${XSERVER_PIDS[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    XSERVER_PIDS=()
    return 0
}
