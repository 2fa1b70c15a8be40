#!/bin/sh
# Remakes the screenshots under docs/ from a build folder (default
# build-game), each a frame of a varnol-headless run in a fresh program
# folder: the notice, the intro and the menu of a first start, the glow and
# lines scenes (the lines on three sheets, make_lines_sheets.py), a game
# through level 1 (level1_run.txt), the attract show and its screens, the
# score page (synced with a score server of its own on 127.0.0.1, which
# needs openssl), the name editor and the options. The guardian and
# city-battle pictures come from make_city_shots.sh.
#   tools/make_doc_shots.sh [BUILD_DIR] [PICTURE ...]   # e.g. glow game-wave
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-game}
[ $# -gt 0 ] && shift
ONLY=" $* "
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# shot RUN "FRAME:PICTURE ..." ARGS...: runs varnol-headless up to the last
# frame named and copies those frames to docs/PICTURE.png. A run that ends
# waiting for a key (exit code 3) has still written its frames.
shot() {
    run=$1 pairs=$2
    shift 2
    frames='' last=0 wanted=''
    for p in $pairs; do
        f=${p%%:*}
        case "$ONLY" in "  " | *" ${p#*:} "*) wanted=1 ;; esac
        frames=${frames:+$frames,}$f
        [ "$f" -gt "$last" ] && last=$f
    done
    [ -n "$wanted" ] || return 0
    mkdir -p "$TMP/$run/dir"
    "$BUILD/varnol-headless" --dir "$TMP/$run/dir" --shots "$TMP/$run/shots" --shot-frames "$frames" \
        --frames "$last" "$@" >/dev/null || [ $? -eq 3 ]
    for p in $pairs; do
        case "$ONLY" in "  " | *" ${p#*:} "*) cp "$TMP/$run/shots/$(printf %06d "${p%%:*}").png" "$ROOT/docs/${p#*:}.png" ;; esac
    done
}

# A first start: the notice until Enter, the intro, the menu; F1, or Escape.
printf '20 press 13\n' >"$TMP/start.txt"
shot start "1:notice 104:intro-zoom 169:intro-turn 319:intro-hold 746:menu-demo" --input "$TMP/start.txt"
printf '20 press 13\n746 press 112\n' >"$TMP/instructions.txt"
shot instructions "839:menu-instructions" --input "$TMP/instructions.txt"
printf '20 press 13\n858 press 27\n' >"$TMP/quit.txt"
shot quit "859:menu-quit" --input "$TMP/quit.txt"
shot menunote "141:menu-update-note" --scene menu-note

shot glow "2:glow" --scene glow
case "$ONLY" in "  " | *" lines-"*)
    mkdir -p "$TMP/lines/dir"
    "$BUILD/varnol-headless" --dir "$TMP/lines/dir" --shots "$TMP/lines/shots" --shot-frames all --frames 32 \
        --scene lines >/dev/null
    /usr/bin/python3 "$ROOT/tools/make_lines_sheets.py" "$TMP/lines/shots" "$ROOT/docs"
    ;;
esac

# Level 1: the first wave's end, a busy third wave, a life lost in it; the
# exit prompt over the third wave.
shot game "2638:game-transition 5302:game-wave 5602:game-lifelost" --scene game \
    --input "$ROOT/tools/level1_run.txt"
awk '$1 < 5300' "$ROOT/tools/level1_run.txt" >"$TMP/exit.txt"
echo "5300 press 27" >>"$TMP/exit.txt"
shot exit "5305:game-exitprompt" --scene game --input "$TMP/exit.txt"

shot attract "91:attract-narrator 290:attract-extraship-letters 540:attract-extraship-shot \
718:attract-extraship-blast 1105:attract-bigenemy-captured" --scene attract
shot reveal "120:attract-reveal-burst 452:attract-reveal-complete" --scene reveal
shot scoring "335:attract-scoring" --scene scoring
shot scoreshow "30:scorepage-attract" --scene scorepage-show
shot scorepage "30:scorepage" --scene scorepage
printf '20 press 162\n' >"$TMP/sync.txt"
shot sync "21:scorepage-sync-notice" --scene scorepage --input "$TMP/sync.txt"
case "$ONLY" in "  " | *" scorepage-synced "*)
    # A server with a certificate of its own and five scores; the page sends
    # its last score and fetches the table when fire is pressed.
    srv=$TMP/server
    mkdir -p "$srv" "$TMP/synced/dir"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 \
        -addext subjectAltName=IP:127.0.0.1 -keyout "$srv/cert-key.pem" -out "$srv/cert.pem" >/dev/null 2>&1
    echo "docs-shot-key-1" >"$srv/key.txt"
    "$BUILD/varnol-score-server" --host 127.0.0.1 --port 0 --port-file "$srv/port" --db "$srv/scores.db" \
        --cert "$srv/cert.pem" --cert-key "$srv/cert-key.pem" --key-file "$srv/key.txt" \
        --version varnol=1.2 >/dev/null 2>&1 &
    server=$!
    n=0
    while [ ! -s "$srv/port" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
    base=https://127.0.0.1:$(cat "$srv/port")/scores
    for s in ACE:9.3:412800 NOVA:7.2:268400 VECTOR:5.1:154200 NEMO:4.1:99600 QUASAR:3.3:61000; do
        n=0
        until [ "$(curl -s --max-time 10 --cacert "$srv/cert.pem" -H "X-Score-Key: docs-shot-key-1" \
            "$base/varnol_win.php?option=addscore&user=${s%%:*}&level=$(echo "$s" | cut -d: -f2)&score=${s##*:}&date=2026-12-17&version=1.2&platform=linux")" = ok ] ||
            [ $n -ge 20 ]; do
            sleep 0.2
            n=$((n + 1))
        done
    done
    printf 'server = %s\nkey = docs-shot-key-1\ncafile = %s\n' "$base" "$srv/cert.pem" >"$TMP/synced/dir/Online.cfg"
    cp "$BUILD/OSKA.so" "$TMP/synced/dir/"
    printf '20 press 162\n' >"$TMP/synced.txt"
    "$BUILD/varnol-headless" --dir "$TMP/synced/dir" --shots "$TMP/synced/shots" --shot-frames 60 --frames 60 \
        --scene scorepage --input "$TMP/synced.txt" >/dev/null
    kill "$server"
    cp "$TMP/synced/shots/000060.png" "$ROOT/docs/scorepage-synced.png"
    ;;
esac
shot nameeditor "30:scorepage-name-editor" --scene nameeditor

# Options: F1 switches the screen mode; F2 redefines the keys (A, D, Up,
# Space, then the hold key is awaited).
printf '20 press 112\n' >"$TMP/options.txt"
shot options "30:options" --scene options --input "$TMP/options.txt"
printf '20 press 113\n30 press 65\n40 press 68\n50 press 38\n60 press 32\n' >"$TMP/redefine.txt"
shot redefine "25:options-redefine" --scene options --input "$TMP/redefine.txt"
shot assets "1:assets" --scene assets
