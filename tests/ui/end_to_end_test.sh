#!/usr/bin/env bash
# End-to-end test of the Teilerwerk window: runs the program on an X server of its own, uses it
# with real X input, by the mouse and by the keyboard alone, and reads the result field and the
# keyboard focus back, and hears each answer and its announcement, over AT-SPI as a screen reader
# would. The program must print no warning.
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

# Sets $pixel to the colour of the window's pixel at X,Y as "R,G,B" from 0 to 255, read from its
# numbers: ImageMagick's txt: output names pure colours ("red", "black") rather than giving them.
# Usage: read_pixel X Y
read_pixel() {
    pixel=$(timeout 10 import -window "$window" -crop "1x1+$1+$2" -depth 8 \
        -format '%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]' info:- 2>"$work/import.log") || true
    if [[ ! $pixel =~ ^[0-9]+,[0-9]+,[0-9]+$ ]]; then
        echo "FAIL: the pixel at $1,$2 is unreadable: [$pixel] $(tr '\n' ' ' <"$work/import.log")"
        exit 1
    fi
}

# The contrast ratio between two colours given as "R,G,B".
contrast() {
    awk -v a="$1" -v b="$2" 'function linear(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function luminance(rgb,  c) { split(rgb, c, ","); return 0.2126 * linear(c[1]) + 0.7152 * linear(c[2]) + 0.0722 * linear(c[3]) }
        BEGIN { x = luminance(a); y = luminance(b); hi = x > y ? x : y; lo = x > y ? y : x
                printf "%.2f", (hi + 0.05) / (lo + 0.05) }'
}

# Counts the lines of the listener's log that begin with KIND.
# Usage: heard KIND
heard() {
    grep -c "^$1: " "$work/listener.log" || true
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

# What the window tells a screen reader from here on: the focus, the answers and their announcements.
start_logged listener "$python" "$here/listen_for_answers.py" 60
deadline=$(( SECONDS + 10 ))
until grep -qx listening "$work/listener.log"; do
    if (( SECONDS >= deadline )); then
        echo "FAIL: the AT-SPI listener did not start within 10 s" >&2
        exit 1
    fi
    sleep 0.1
done

# A held key repeats on this X server, as on a desktop, so that holding Space below means something.
xdotool key ctrl+a BackSpace
xdotool keydown 1
sleep 1.5
xdotool keyup 1
typed=$(timeout 15 "$python" "$here/read_accessible_text.py" "$PROMPT" || true)
if (( ${#typed} > 1 )); then
    echo "PASS: a held key repeats: [$typed]"
else
    echo "FAIL: a held key does not repeat: [$typed]"
    failures=$(( failures + 1 ))
fi

# With the keyboard alone: Tab from the input box to "berechnen", Space or Enter on it, Shift+Tab
# back, and on from "berechnen" to the result box and out of it again.
enter_input 600
# Where the focus frame will run down the left side of "berechnen" (456,8, 89x25), its own red.
read_pixel 459 20
red=$pixel
actual=$red
report "berechnen is red where its focus frame goes" "255,0,0"
xdotool key Tab
expect_focus "Tab goes to berechnen" "berechnen (push-button)"
read_pixel 459 20
actual=$(contrast "$pixel" "$red")
if awk -v c="$actual" 'BEGIN { exit !(c >= 3) }'; then
    echo "PASS: the focus frame ($pixel) stands out from the red at $actual:1"
else
    echo "FAIL: the focus frame ($pixel) against the red: $actual:1, less than 3:1"
    failures=$(( failures + 1 ))
fi

# Held down, Space presses once: one answer, announced once. The listener hears the window once the
# program knows of it: the focus goes back to the input box and on until it hears the focus arrive.
for (( moves = 0; moves < 20; moves++ )); do
    grep -qx 'focus: berechnen' "$work/listener.log" && break
    xdotool key shift+Tab Tab
    sleep 0.2
done
if ! grep -qx 'focus: berechnen' "$work/listener.log"; then
    echo "FAIL: the AT-SPI listener never heard the focus arrive on berechnen" >&2
    exit 1
fi
xdotool keydown space
sleep 1.5
xdotool keyup space
expect_result "600 by Space" ' 2^ 3 *  3^ 1 *  5^ 2'
# Ample for the events of any further answer to reach the listener.
sleep 0.5
actual="$(heard answer) answer(s), $(heard announcement) announcement(s)"
report "Space held for 1.5 s" "1 answer(s), 1 announcement(s)"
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
