#!/usr/bin/env bash
# Drives the built main program as a person would, under Xvfb with xdotool:
# a first run (the setup wizard's pages, the administrator, Yes to a new news
# database, the station name, Yes to the personal edit area, OK), a picture
# of the main window, the
# end through File, Exit; then a second start that asks only the login; then
# a start without a display, which must say so and fail without a core file.
#   kelvane-first-run.sh <kelvane> <screenshot folder>
set -euo pipefail
kelvane=$1
shots=$2
if [ -z "${KELVANE_UNDER_XVFB:-}" ]; then
  exec env KELVANE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

work=$(mktemp -d)
# Only a program still running is ended: "kill 0" would end this whole
# process group, the test runner included.
trap 'if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
export XDG_RUNTIME_DIR=$work/runtime QUENLOW_MACHINE_CONFIG=$work/machine
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$QUENLOW_MACHINE_CONFIG"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
cd "$work"
name=$(id -un)
password='Gr33n-Studio'

fail() { echo "KelvaneFirstRunXvfb: $*" >&2; cat "$XDG_STATE_HOME"/quenlow/DebugFiles/* 2>/dev/null | tail -40 >&2 || true; exit 1; }

# The newest window of that exact title, once it shows; given focus.
window() {
  local title=$1 id=""
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || fail "kelvane ended while waiting for '$title'"
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window '$title'"
  sleep 0.3
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  echo "$id"
}
# Waits until the window is gone.
gone() {
  for _ in $(seq 1 300); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  fail "window $1 stayed"
}
answer() { # title, then xdotool key/type steps
  local id; id=$(window "$1"); shift
  for step in "$@"; do
    case $step in
      type:*) xdotool type --delay 20 "${step#type:}" ;;
      pause) sleep 0.5 ;;
      *) xdotool key "$step" ;;
    esac
  done
  gone "$id"
}
trace_has() { grep -qs "$1" "$XDG_STATE_HOME"/quenlow/DebugFiles/*; }
wait_for_trace() {
  for _ in $(seq 1 600); do trace_has "$1" && return 0; kill -0 "$pid" 2>/dev/null || fail "ended before '$1'"; sleep 0.1; done
  fail "no trace line '$1'"
}
main_window() { window "Quenlow Orvella News - Test FM - $name Logged on"; }
exit_by_menu() {
  local id=$1
  xdotool key alt+f; sleep 0.5; xdotool key x
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "kelvane ended with status $status"
}

# First run.
"$kelvane" /DEBUG=MAX & pid=$!
# The setup wizard: past its welcome, the station and computer names, its
# proposals for the database, folders and sound devices, the summary, Finish.
answer "Orvella News Setup Wizard" alt+n pause "type:Test FM" Tab "type:Studio 1" alt+n pause alt+n pause \
  alt+n pause alt+n pause alt+n pause alt+f
answer "Create the First Administrator" "type:$password" Tab "type:$password" Return
answer "Orvella News" Return                                   # Yes: create the news database
answer "Orvella News" Return                                   # Yes: the personal edit area
answer "Orvella News" Return                                   # OK
wait_for_trace "Finish frmMain:MDIForm_Load"
id=$(main_window)
sleep 1
mkdir -p "$shots"
ffmpeg -loglevel error -y -f x11grab -video_size 1280x1024 -i "$DISPLAY" -frames:v 1 "$shots/main-window-first-run.png" \
  || fail "no picture"
exit_by_menu "$id"
database=$(find "$XDG_DATA_HOME" -name Kelvane.sqlite | head -1)
[ -n "$database" ] || fail "no Kelvane.sqlite under $XDG_DATA_HOME"

# Second start: only the login.
rm -f "$XDG_STATE_HOME"/quenlow/DebugFiles/*
"$kelvane" /DEBUG=MAX & pid=$!
answer "Orvella News Login" "type:$name" Tab "type:$password" Return
wait_for_trace "Finish frmMain:MDIForm_Load"
id=$(main_window)
exit_by_menu "$id"
pid=""

# No display: a plain message and an error, no core file.
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kelvane" 2>&1)
status=$?
set -e
[ "$status" -ne 0 ] || fail "started without a display"
echo "$message" | grep -q "needs a display" || fail "no display message: $message"
ls "$work"/core* >/dev/null 2>&1 && fail "a core file was left"
echo "KelvaneFirstRunXvfb: passed"
