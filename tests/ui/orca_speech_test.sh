#!/usr/bin/env bash
# End-to-end test of what a screen reader's user hears: runs the Orca screen reader and, once Orca
# says it is on, the program, on an X server of their own with a window manager; presses "berechnen"
# through its accessible action, by the keyboard and by a mouse click, and checks that Orca spoke
# each new answer while the focus stayed where it was. Then a long calculation: Orca says once that
# it takes long, not what it does each second, and speaks the stopped state after Escape; and for a
# number too long for the sieve, once, what the curves still look for. Orca's
# speech is read from its debug log; it speaks through a speech-dispatcher of the test's own, with
# the silent output module, so that no sound device is needed.
#
# Usage: orca_speech_test.sh PATH_TO_TEILERWERK
#
# Needs: xvfb, openbox, x11-utils, xdotool, dbus, at-spi2-core, python3-pyatspi, orca,
# speech-dispatcher.
set -euo pipefail

here=$(cd -- "$(dirname -- "$0")" && pwd)
source "$here/private_session.sh"
open_test 80 "" "$0" "$@"
# Orca keeps its settings in the user's home; a fresh one gives its defaults.
export HOME="$work/home"
mkdir "$HOME"

# Speech-dispatcher with its silent module, which plays nothing, on ALSA's null device, which
# discards what it gets: speech then takes no sound device, which would stall it, and the test ends
# the daemon with itself. Orca finds its socket in the test's runtime folder and starts no other.
start_speech_dispatcher() {
    local config=$work/speech-dispatcher deadline=$(( SECONDS + 10 ))
    mkdir -p "$config/logs"
    cat >"$config/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
    start_logged speech-dispatcher speech-dispatcher --run-single --timeout 0 \
        --config-dir "$config" --log-dir "$config/logs"
    until [[ -S $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock ]]; do
        if (( SECONDS >= deadline )) || ! kill -0 "$last_pid" 2>/dev/null; then
            echo "FAIL: speech-dispatcher did not come up within 10 s" >&2
            exit 1
        fi
        sleep 0.1
    done
}

start_x_display
start_window_manager
start_accessibility_bus
start_speech_dispatcher
speech=
failures=0

# Counts the lines Orca has spoken that hold TEXT.
# Usage: spoken_count TEXT
spoken_count() {
    grep -a "SPEECH OUTPUT: " "$speech" | grep -caF -- "$1" || true
}

# Waits up to SECONDS for Orca to speak a line that holds TEXT, beyond the first COUNT (0) of them.
# Usage: spoken_within SECONDS TEXT [COUNT]
spoken_within() {
    local deadline=$(( SECONDS + $1 )) text=$2 count=${3:-0}
    until (( $(spoken_count "$text") > count )); do
        (( SECONDS < deadline )) || return 1
        sleep 0.1
    done
}

# Waits up to 15 s for Orca to speak a line that holds TEXT, beyond the first COUNT (0) of them.
# Usage: expect_spoken NAME TEXT [COUNT]
expect_spoken() {
    local name=$1 text=$2 count=${3:-0}
    if ! spoken_within 15 "$text" "$count"; then
        echo "FAIL: $name: Orca did not speak [$text]"
        failures=$(( failures + 1 ))
        return 0
    fi
    echo "PASS: $name: $(grep -a "SPEECH OUTPUT: " "$speech" | grep -aF -- "$text" | tail -n 1 | tr -d '\r')"
}

expect_focus() {
    local name=$1 expected=$2
    wait_for_focus "$expected"
    if [[ $focus == "$expected" ]]; then
        echo "PASS: $name: $focus"
    else
        echo "FAIL: $name: expected [$expected], got [$focus]"
        failures=$(( failures + 1 ))
    fi
}

PROMPT='Ganzzahl  maximal ca. 10 Stellen eingeben:'
# A product of two primes of 50 digits, which no search splits while the test runs.
LONG_NUMBER=300000000000000000000000000000000000000000000000860000000000000000000000000000000000000000000000531
# A product of two primes of 75 digits, too long for the sieve.
NUMBER_150=167019642780790227520537959174357056631500290397702300690307471186929361608318402588652711934201901418755506516185556924828475266434417078663538418581

# Types TEXT into the input box, which holds the focus, in place of what it held, and waits until it
# holds TEXT: with a screen reader listening, Qt holds every key until the screen reader has seen
# it, so a click could overtake the keys typed before it.
enter_input() {
    local text=$1 deadline=$(( SECONDS + 15 ))
    xdotool key ctrl+a BackSpace
    xdotool type -- "$text"
    until [[ $(timeout 15 "$python" "$here/read_accessible_text.py" "$PROMPT") == "$text" ]]; do
        if (( SECONDS >= deadline )); then
            echo "FAIL: the input box does not hold [$text]" >&2
            exit 1
        fi
        sleep 0.1
    done
}

# Starts Orca, logging its speech to $work/NAME.log, and waits up to 15 s for it to say it is on.
# Orca buffers its debug log when writing to a file and loses the tail when it ends; written to a
# terminal it goes out line by line, so it runs on one that script(1) keeps in the log.
# Usage: start_orca NAME
start_orca() {
    local i
    speech=$work/$1.log
    rm -f "$work/orca.pid"
    start_logged "$1" script --quiet --flush --return \
        --command "echo \$\$ >'$work/orca.pid'; exec orca --debug-file /dev/tty" /dev/null
    terminal_pid=$last_pid
    for (( i = 0; i < 50; i++ )); do
        [[ -s $work/orca.pid ]] && break
        sleep 0.1
    done
    # Orca refuses to start beside another of the same user, so this one must end with the test.
    orca_pid=$(cat "$work/orca.pid" 2>/dev/null || true)
    [[ -n $orca_pid ]] && pids+=("$orca_pid")
    spoken_within 15 "Screen reader on"
}

# Orca is up and listening before the window starts; where it does not come up, it is started once
# more, and where it does not then either, nothing it would have said is judged.
if ! start_orca orca; then
    echo "Orca did not say it is on within 15 s; it is started once more. The end of its log:"
    tail -n 10 "$speech" | tr -d '\r'
    [[ -n $orca_pid ]] && stop "$orca_pid"
    stop "$terminal_pid"
    if ! start_orca orca-again; then
        echo "FAIL: Orca did not say it is on within 15 s, twice" >&2
        exit 1
    fi
fi
expect_spoken "Orca is up" "Screen reader on"

start_logged program "$program"
program_pid=$last_pid
wait_for_window "$program_pid"
activate_window
# Orca presents the input box, which holds the focus, once it knows the window is active. Where it
# took the focus as the window's (newer Orca, when the focus moves before it has caught up), it
# presents no control until the focus moves a moment apart: to "berechnen" and back.
for (( moves = 0; moves < 10; moves++ )); do
    spoken_within 2 "Stellen eingeben" && break
    xdotool key Tab
    sleep 0.5
    xdotool key shift+Tab
done
expect_spoken "Orca presents the input box" "Stellen eingeben"
heard=$(spoken_count berechnen)
xdotool key Tab
expect_spoken "Orca follows the focus" "berechnen" "$heard"
xdotool key shift+Tab
expect_focus "the focus is back in the input box" "$PROMPT (text)"

# A screen reader's press, with the focus in the input box.
"$python" "$here/drive_over_atspi.py" 41 'dies ist eine Primzahl' >"$work/drive.log" \
    || { cat "$work/drive.log"; failures=$(( failures + 1 )); }
expect_spoken "pressed by the screen reader" 'dies ist eine Primzahl'

# The keyboard alone: the answer is spoken while the focus stays on "berechnen".
enter_input 600
xdotool key Tab space
expect_spoken "pressed by Space" ' 2^ 3 *  3^ 1 *  5^ 2'
expect_focus "the focus stays on berechnen" "berechnen (push-button)"

# A click, which leaves the focus in the input box.
xdotool key shift+Tab
enter_input 1763
xdotool mousemove --window "$window" 500 20 click 1
expect_spoken "clicked" ' 41^ 1 *  43^ 1'
expect_focus "the focus stays in the input box" "$PROMPT (text)"

# A long calculation: Orca says once that it takes long, and not each second what it does. The
# number is pasted, as Orca would echo each of its digits typed.
"$python" "$here/set_accessible_text.py" "$PROMPT" "$LONG_NUMBER"
xdotool mousemove --window "$window" 500 20 click 1
expect_spoken "a long calculation is announced" 'Die Rechnung dauert länger'
sleep 3
heard="$(spoken_count 'Die Rechnung dauert länger') time(s) that it takes long,"
heard+=" $(spoken_count 'Die Rechnung läuft') time(s) what it does"
if [[ $heard == "1 time(s) that it takes long, 0 time(s) what it does" ]]; then
    echo "PASS: heard in 3 s of the calculation: $heard"
else
    echo "FAIL: heard in 3 s of the calculation: $heard"
    failures=$(( failures + 1 ))
fi
# Stopped by Escape: the factors found and the part not yet split are spoken.
xdotool key Escape
expect_spoken "the stopped state" "Rechnung abgebrochen. Noch nicht zerlegt: $LONG_NUMBER"
expect_focus "the focus stays in the input box" "$PROMPT (text)"

# A part too long for the sieve: Orca says once what the curves still look for, and not again.
"$python" "$here/set_accessible_text.py" "$PROMPT" "$NUMBER_150"
xdotool mousemove --window "$window" 500 20 click 1
expect_spoken "what the curves look for in a part beyond the sieve" 'zu lang für das quadratische Sieb'
sleep 3
heard=$(spoken_count 'zu lang für das quadratische Sieb')
if [[ $heard == 1 ]]; then
    echo "PASS: heard once in 3 s what the curves look for"
else
    echo "FAIL: heard $heard time(s) in 3 s what the curves look for"
    failures=$(( failures + 1 ))
fi
xdotool key Escape
expect_spoken "the part beyond the sieve stopped" "Rechnung abgebrochen. Noch nicht zerlegt: $NUMBER_150"

if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "FAIL: $program ended on its own" >&2
    exit 1
fi
if (( failures > 0 )); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
