# Sourced by the end-to-end tests: a private D-Bus session with the accessibility bus, bounded in
# time, in which the real program runs. Every process started with start_logged is stopped at exit,
# newest first, and if the test fails their logs are shown. Sourcing only defines; a test calls
# open_test.

# Stops the test unless PATH is the program to run: an executable file.
require_program() {
    if [[ ! -f $1 || ! -x $1 ]]; then
        echo "FAIL: $1 is not an executable file" >&2
        exit 1
    fi
}

# Re-runs the calling script inside a D-Bus session of its own, under a time limit; on time-out,
# timeout signals the whole run and waits for its clean-up. Returns in the re-run.
# Usage: enter_private_session SECONDS SCRIPT ARGS...
enter_private_session() {
    local seconds=$1
    shift
    if [[ -z ${TEILERWERK_E2E_SESSION-} ]]; then
        export TEILERWERK_E2E_SESSION=1
        exec dbus-run-session -- timeout --kill-after=5 "$seconds" "$BASH" "$@"
    fi
    unset TEILERWERK_E2E_SESSION
}

# The opening of every end-to-end test: checks its arguments, the program to run first, re-runs the
# test in a private session bounded to SECONDS, and sets $program to the program's absolute path.
# Usage: open_test SECONDS "OTHER ARGUMENTS..." SCRIPT ARGS...
open_test() {
    local seconds=$1 others=$2 script=$3
    shift 3
    local -a other_names
    read -ra other_names <<<"$others"
    if (( $# != 1 + ${#other_names[@]} )); then
        echo "usage: $script PATH_TO_TEILERWERK${others:+ $others}" >&2
        exit 2
    fi
    require_program "$1"
    enter_private_session "$seconds" "$script" "$@"
    begin_session
    program=$(realpath -m -- "$1")
}

# The pyenv python3 first on PATH has no pyatspi.
python=/usr/bin/python3

# A work folder in $work, removed at exit, and a runtime environment of the test's own.
begin_session() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/teilerwerk-e2e.XXXXXX")
    pids=()
    trap cleanup EXIT
    trap 'echo "FAIL: stopped by a signal (time limit of the run?)" >&2; exit 143' TERM INT HUP

    export LC_ALL=C.UTF-8
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    # Private runtime dir: the accessibility bus socket goes there, not into ~/.cache.
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # The bus launcher reads GSettings; without dconf it would warn on every start.
    export GSETTINGS_BACKEND=memory
    unset AT_SPI_BUS_ADDRESS
}

stop() {
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for (( i = 0; i < 30; i++ )); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    local status=$? i log
    for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do
        stop "${pids[i]}"
    done
    if (( status != 0 )); then
        for log in "$work"/*.log; do
            [[ -s $log ]] || continue
            echo "---- $(basename "$log")" >&2
            tail -n 40 "$log" >&2
        done
    fi
    rm -rf -- "$work"
}
# Starts a command in the background with its output in $work/NAME.log; its pid is in $last_pid.
start_logged() {
    local name=$1
    shift
    "$@" >"$work/$name.log" 2>&1 &
    last_pid=$!
    pids+=("$last_pid")
}

# An X display of its own: Xvfb picks a free display itself and writes its number once it accepts
# clients. It never resets: a reset, when the last client leaves (a probe such as xprop), turns away
# a client that connects meanwhile, such as the window manager starting. Sets DISPLAY, and has Qt use X.
start_x_display() {
    local display_number
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=("$!")
    if ! read -r -t 10 display_number <"$work/display"; then
        echo "FAIL: Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=":$display_number"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# Openbox as the window manager, up before the program starts, so that it manages the program's
# window from the first, as a desktop does.
start_window_manager() {
    local deadline=$(( SECONDS + 10 ))
    start_logged openbox openbox
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if (( SECONDS >= deadline )); then
            echo "FAIL: openbox did not come up within 10 s" >&2
            exit 1
        fi
        sleep 0.1
    done
}

# Has the window manager make $window the active window, holding the keyboard focus.
activate_window() {
    local deadline=$(( SECONDS + 10 ))
    until timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null \
            && [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]]; do
        if (( SECONDS >= deadline )); then
            echo "FAIL: the window manager did not give the window the focus within 10 s" >&2
            exit 1
        fi
        sleep 0.1
    done
}

# Sets $window to the X window titled Teilerwerk of the program with the given pid, once it shows.
# Polled rather than xdotool search --sync, so that a program that dies is noticed at once.
wait_for_window() {
    local program_pid=$1 deadline=$(( SECONDS + 30 ))
    window=
    while (( SECONDS < deadline )); do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            echo "FAIL: the program exited before showing its window" >&2
            exit 1
        fi
        window=$(timeout 5 xdotool search --onlyvisible --name '^Teilerwerk$' 2>/dev/null | head -n 1) \
            || true
        [[ -n $window ]] && return 0
        sleep 0.1
    done
    echo "FAIL: no window titled Teilerwerk within 30 s" >&2
    exit 1
}

# Waits up to 10 s for the control named EXPECTED, as "NAME (ROLE)", to hold the keyboard focus, as
# a screen reader sees it; sets $focus to what held it last.
wait_for_focus() {
    local expected=$1 deadline=$(( SECONDS + 10 ))
    while focus=$(timeout 15 "$python" "$here/focused_control.py" 2>&1) || true
        [[ $focus != "$expected" ]] && (( SECONDS < deadline )); do
        sleep 0.1
    done
}

# Qt connects to the accessibility bus only if org.a11y.Bus is already on the session bus when it
# starts (it does not activate it), so the launcher goes first and we wait for its name.
start_accessibility_bus() {
    local i
    start_logged at-spi /usr/libexec/at-spi-bus-launcher --launch-immediately
    for (( i = 0; i < 100; i++ )); do
        a11y_bus_up && return 0
        sleep 0.1
    done
    echo "FAIL: the AT-SPI bus did not come up" >&2
    exit 1
}

a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

# Fails the test if the program printed anything, warnings of Qt's among it, with one exception:
# a newer screen reader's library asks each application for a private AT-SPI bus, which Qt's bridge
# does not offer; the bridge says so in this line, and the reader keeps to the shared bus. The line
# is about the bus the test's reader uses, not about the program.
require_silent_program() {
    local printed
    printed=$(grep -vxE '(qt\.accessibility\.atspi: )?AtSpiAdaptor::applicationInterface does not implement "GetApplicationBusAddress".*' \
        "$work/program.log" || true)
    if [[ -n $printed ]]; then
        echo "FAIL: the program printed warnings:" >&2
        echo "$printed" >&2
        exit 1
    fi
    echo "PASS: the program printed no warning"
}
