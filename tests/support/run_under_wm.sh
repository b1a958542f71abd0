#!/usr/bin/env bash
# Runs one test program on its own Xvfb display with openbox managing the windows, as a keeper's desktop does:
# focus moves and windows stacking behind others show only under a window manager.
#   run_under_wm.sh PROGRAM [ARGUMENTS...]
# Xvfb picks a free display itself; the program starts once openbox has taken the screen. Both are stopped after.
set -u

xvfb_pid=""
wm_pid=""
work=$(mktemp -d "${TMPDIR:-/tmp}/vexlo-x11.XXXXXX")
finish() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "run_under_wm: $tool is missing (scripts/bootstrap installs it)" >&2
        exit 1
    fi
done

# Xvfb writes the number of the display it chose to the descriptor given by -displayfd.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "run_under_wm: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

# openbox names its check window on the root window once it manages the screen.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
ready=""
for _ in $(seq 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        ready=1
        break
    fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$ready" ]; then
    echo "run_under_wm: openbox did not take the screen $DISPLAY" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

"$@"
rc=$?
exit $rc
