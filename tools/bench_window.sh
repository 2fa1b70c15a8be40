#!/usr/bin/env bash
# Benchmark (run by hand, not by CI): memory and start-up of `varnol -w` in a
# real window under Xvfb, beside a bare SDL2 program built from
# tests/bare_window.cpp (a 1024 x 768 OpenGL 2.1 window cleared each frame,
# with SDL2_mixer audio open). In one run it prints, side by side:
#   - start-up: from exec to the first presented frame (each program writes
#     the time of its first present to $VARNOL_FIRST_PRESENT_LOG), the median
#     and range of several starts;
#   - resident memory (VmRSS): the bare program after a few seconds (with and
#     without audio), and the game driven by key presses (xdotool) through the
#     notice, the intro, the menu, two whole attract shows and a game.
# Takes about five minutes. Needs Xvfb and xdotool (Debian packages xvfb and
# xdotool): installed here with apt-get when missing, as the build's own
# packages are by tools/install-deps.sh. Audio goes to SDL's dummy driver
# unless SDL_AUDIODRIVER says otherwise.
#
#   tools/bench_window.sh [BUILD_DIR]     # default build-game
#   VARNOL=/path/to/varnol tools/bench_window.sh   # measure another build of the game
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-game}
STARTS=${STARTS:-7}

"$ROOT/tools/install-deps.sh"
need=()
command -v xdotool >/dev/null || need+=(xdotool)
command -v Xvfb >/dev/null || need+=(xvfb)
if ((${#need[@]})); then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${need[@]}"
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOL_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j 8 --target varnol oska >/dev/null
# shellcheck disable=SC2046
g++ -std=c++17 -O2 -Wall -Wextra -o "$BUILD/bare_window" "$ROOT/tests/bare_window.cpp" \
    $(pkg-config --cflags --libs sdl2 SDL2_mixer gl)
VARNOL=${VARNOL:-$BUILD/varnol}

TMP=$(mktemp -d)
XVFB_PID=
APP_PID=
cleanup() {
    [ -n "$APP_PID" ] && kill -9 "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$TMP"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$TMP/display" 2>"$TMP/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$TMP/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$TMP/display")
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# A fresh program folder, so the game starts as a first start does (with the notice).
fresh_game() {
    rm -rf "$TMP/game"
    mkdir "$TMP/game"
    cp "$VARNOL" "$TMP/game/varnol"
    [ -f "$(dirname "$VARNOL")/OSKA.so" ] && cp "$(dirname "$VARNOL")/OSKA.so" "$TMP/game/"
    return 0
}

# start NAME PROGRAM ARGS...: runs it in the background with the start time
# taken just before the exec; APP_PID is the program's own process.
start() {
    local name=$1
    shift
    rm -f "$TMP/$name.t0" "$TMP/$name.first"
    (
        date +%s%N >"$TMP/$name.t0"
        VARNOL_FIRST_PRESENT_LOG="$TMP/$name.first" exec "$@" >"$TMP/$name.out" 2>&1
    ) &
    APP_PID=$!
}

# Milliseconds from exec to the first present, once it has come (10 s at most).
startup_ms() {
    local name=$1
    for _ in $(seq 200); do [ -s "$TMP/$name.first" ] && break; sleep 0.05; done
    [ -s "$TMP/$name.first" ] || { echo "no frame from $name" >&2; return 1; }
    echo $((($(cat "$TMP/$name.first") - $(cat "$TMP/$name.t0")) / 1000000))
}

stop() {
    kill -TERM "$APP_PID" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}

rss_mb() { awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$APP_PID/status"; }

# median and range of numbers, one a line
summary() { sort -n | awk '{ v[NR] = $1 } END { printf "%d (%d to %d)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }

keys() {
    local wid
    wid=$(xdotool search --name "$1" | head -1)
    shift
    xdotool windowfocus "$wid" 2>/dev/null || true
    xdotool key --delay 120 "$@"
}

echo "start-up ($STARTS starts each) ..." >&2
: >"$TMP/bare.starts"
: >"$TMP/varnol.starts"
for _ in $(seq "$STARTS"); do
    start bare "$BUILD/bare_window"
    startup_ms bare >>"$TMP/bare.starts"
    stop
    fresh_game
    start varnol "$TMP/game/varnol" -w
    startup_ms varnol >>"$TMP/varnol.starts"
    stop
done

echo "bare window ..." >&2
start bare "$BUILD/bare_window" --no-audio
sleep 5
bare_silent=$(rss_mb)
stop
start bare "$BUILD/bare_window"
sleep 5
bare=$(rss_mb)
stop

echo "varnol -w: notice, intro, menu, two attract shows, a game ..." >&2
fresh_game
start varnol "$TMP/game/varnol" -w
startup_ms varnol >/dev/null
sleep 2
keys '^Varnol' space    # the notice
sleep 3
keys '^Varnol' Escape   # cuts the intro short
sleep 3
menu=$(rss_mb)
sleep 63                # 12 s idle, then the 50 s show
show1=$(rss_mb)
sleep 60                # the second show
show2=$(rss_mb)
sleep 4
keys '^Varnol' Return   # a game
sleep 20
game=$(rss_mb)
peak=$(awk '/^VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$APP_PID/status")
keys '^Varnol' Escape y
sleep 2
stop

printf '\n%-40s %20s %20s\n' "" "bare window" "varnol -w"
printf '%-40s %20s %20s\n' "start-up, exec to first present (ms)" "$(summary <"$TMP/bare.starts")" \
    "$(summary <"$TMP/varnol.starts")"
printf '%-40s %20s %20s\n' "RSS without audio (MB)" "$bare_silent" ""
printf '%-40s %20s %20s\n' "RSS, menu (MB)" "$bare" "$menu"
printf '%-40s %20s %20s\n' "RSS, after the first attract show (MB)" "$bare" "$show1"
printf '%-40s %20s %20s\n' "RSS, after the second attract show (MB)" "$bare" "$show2"
printf '%-40s %20s %20s\n' "RSS, in a game (MB)" "$bare" "$game"
printf '%-40s %20s %20s\n' "peak RSS (MB)" "" "$peak"
