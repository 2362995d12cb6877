#!/usr/bin/env bash
# End-to-end test of the Teilerwerk window: runs the program on an X server of its own, uses it
# with real X input, by the mouse and by the keyboard alone, and reads the result field and the
# keyboard focus back over AT-SPI as a screen reader would. The program must print no warning.
#
# Usage: end_to_end_test.sh PATH_TO_TEILERWERK SCREENSHOT_OUTPUT.png
#
# Needs: xvfb, xdotool, dbus, at-spi2-core, python3-pyatspi, imagemagick.
set -euo pipefail

here=$(cd -- "$(dirname -- "$0")" && pwd)
source "$here/private_session.sh"
open_test 50 SCREENSHOT_OUTPUT.png "$0" "$@"
screenshot=$(realpath -m -- "$2")

start_x_display
start_accessibility_bus
start_logged program "$program"
wait_for_window "$last_pid"
if ! timeout 5 xdotool windowfocus --sync "$window"; then
    echo "FAIL: could not give the window the keyboard focus" >&2
    exit 1
fi

failures=0
actual=
PROMPT='Ganzzahl  maximal ca. 10 Stellen eingeben:'

# Sets $actual to the result field's text; the x keeps trailing newlines that $( ) would drop.
read_result() {
    if actual=$(timeout 15 "$python" "$here/read_accessible_text.py" Ergebnis 2>"$work/read.err" \
            && printf x); then
        actual=${actual%x}
    else
        actual="<unreadable: $(tr '\n' ' ' <"$work/read.err")>"
        return 1
    fi
}

shown() {
    local text=${1//$'\n'/\\n}
    printf '[%s]' "${text//$'\t'/\\t}"
}

report() {
    local name=$1 expected=$2
    if [[ $actual == "$expected" ]]; then
        echo "PASS: $name: expected $(shown "$expected"), got $(shown "$actual")"
    else
        echo "FAIL: $name: expected $(shown "$expected"), got $(shown "$actual")"
        printf '%s' "$actual" | od -An -c | head -n 8
        failures=$(( failures + 1 ))
    fi
}

# Checks which control holds the keyboard focus, as "NAME (ROLE)".
expect_focus() {
    local name=$1 expected=$2
    wait_for_focus "$expected"
    actual=$focus
    report "$name" "$expected"
}

# The click is handled asynchronously, so give the field a few seconds to show the result.
expect_result() {
    local name=$1 expected=$2 deadline=$(( SECONDS + 5 ))
    while read_result && [[ $actual != "$expected" ]] && (( SECONDS < deadline )); do
        sleep 0.1
    done
    report "$name" "$expected"
}

# Into Text1, which holds the keyboard focus.
enter_input() {
    xdotool key ctrl+a BackSpace
    xdotool type -- "$1"
}

# Label2 is at 456,8 and 89x25 in window coordinates.
click_calculate() {
    xdotool mousemove --window "$window" 500 20 click 1
}

# The contrast between the focus frame on Label2's left side and the label's red, from a grab.
focus_frame_contrast() {
    local rgb
    rgb=$(import -window "$window" -crop 1x1+459+20 -depth 8 txt:- | grep -o 'srgb([0-9,]*)' | tr -dc '0-9,')
    awk -v rgb="$rgb" 'function linear(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        BEGIN { split(rgb, c, ","); frame = 0.2126 * linear(c[1]) + 0.7152 * linear(c[2]) + 0.0722 * linear(c[3])
                red = 0.2126; hi = frame > red ? frame : red; lo = frame > red ? red : frame
                printf "%.2f", (hi + 0.05) / (lo + 0.05) }'
}

# The program centres its window on the 1024x768 screen, to the pixel, at its own size.
eval "$(xdotool getwindowgeometry --shell "$window")"
off_centre=$(( (2 * X + WIDTH - 1024) / 2 )),$(( (2 * Y + HEIGHT - 768) / 2 ))
actual="${WIDTH}x$HEIGHT, $off_centre px off centre"
report "window centred" "550x103, 0,0 px off centre"

expect_result "start" $'Ergebnis\n'
expect_focus "the focus starts in the input box" "$PROMPT (text)"

# With the mouse: a click leaves the focus in the input box.
enter_input 1763
click_calculate
expect_result "1763 by a click" ' 41^ 1 *  43^ 1'
expect_focus "after a click the focus is in the input box" "$PROMPT (text)"

# With the keyboard alone: Tab from the input box to "berechnen", Space or Enter on it, Shift+Tab
# back, and on from "berechnen" to the result box and out of it again.
enter_input 600
xdotool key Tab
expect_focus "Tab goes to berechnen" "berechnen (push-button)"
actual=$(focus_frame_contrast)
if awk -v c="$actual" 'BEGIN { exit !(c >= 3) }'; then
    echo "PASS: the focus frame stands out from the red at $actual:1"
else
    echo "FAIL: the focus frame against the red: $actual:1, less than 3:1"
    failures=$(( failures + 1 ))
fi
xdotool key space
expect_result "600 by Space" ' 2^ 3 *  3^ 1 *  5^ 2'
xdotool key shift+Tab
expect_focus "Shift+Tab goes back to the input box" "$PROMPT (text)"
enter_input 41
xdotool key Tab Return
expect_result "41 by Enter" 'dies ist eine Primzahl'
xdotool key Tab
expect_focus "Tab goes on to the result box" "Ergebnis (text)"
xdotool key Tab
expect_focus "Tab leaves the result box for the input box" "$PROMPT (text)"

enter_input 2.5
read_result || true
before=$actual
xdotool key Return
# Nothing to wait for if Enter is ignored; this is ample for the key to reach the program.
sleep 0.5
read_result || true
report "Enter in the input box leaves the result unchanged" "$before"
xdotool key Tab space
expect_result "2.5 by Space" 'Eingabe unzulässig'
xdotool key shift+Tab

# Last, so that the screenshot shows a factorisation.
enter_input 600
click_calculate
expect_result "600" ' 2^ 3 *  3^ 1 *  5^ 2'

mkdir -p -- "$(dirname -- "$screenshot")"
if timeout 10 import -window "$window" "$screenshot" 2>"$work/import.log"; then
    echo "screenshot: $screenshot"
else
    echo "FAIL: no screenshot written to $screenshot"
    failures=$(( failures + 1 ))
fi

require_silent_program

if (( failures > 0 )); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
