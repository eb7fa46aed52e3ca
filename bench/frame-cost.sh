#!/usr/bin/env bash
# What a frame costs, side by side in one run under a virtual display (Xvfb), for SDL's software renderer
# (SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0) and for OpenGL (Mesa's llvmpipe, SDL's
# default there):
#
#   floor  a plain SDL program drawing a comparable frame at 60 frames a second: the menu's background and
#          40 alpha-blended 256x256 pictures scaled into a 1340x620 window (sdlfloor.c, which is not part of
#          this repository: it is built from FLOOR_DIR, by default ../shared/bench beside the repository)
#   menu   the game at its interactive menu, in a window of the same size
#   board  the game on the busiest board (level 10 of the first chapter: 30 tiles, explosions, fireflies),
#          the built-in player tapping at a fixed pace; the nine levels before it are won headless first
#
# For each: CPU time per frame (user and system, every thread of the process), frames a second and peak
# resident memory; for the menu also the CPU used per second while the window is hidden. The floor's figures
# are the difference of a short and a long run, so that its start-up drops out; the game counts its own
# frames and CPU time once it sits where it is measured (--measure).
#
#     bench/frame-cost.sh [BUILD_DIR] [SECONDS] [FLOOR_DIR]     (defaults: build/release, 10, see above)
#
# Needs Xvfb, xdotool, GNU time and gcc with SDL2 and SDL2_image (scripts/install-deps --bench). Sound is as
# the machine has it: without a sound card the game plays silently, as the plain program does (SDL_AUDIODRIVER
# passes through, e.g. =dummy to mix into nothing).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-build/release}
seconds=${2:-10}
floor_dir=${3:-$repo/../shared/bench}
game="$build_dir/tarvo-memory"
hidden_seconds=10
screen_size=1457x900
pace=0.45 # seconds between two taps of the built-in player: the board lasts about 15 s

fail() {
    echo "frame-cost.sh: $*" >&2
    exit 2
}
[ -x "$game" ] || fail "no game at $game (build a Release tree first)"
case "$seconds" in '' | *[!0-9]* | 0) fail "SECONDS must be a positive whole number, got '$seconds'" ;; esac
[ -f "$floor_dir/sdlfloor.c" ] || fail "no sdlfloor.c in $floor_dir (give its folder as the third argument)"
for tool in Xvfb xdotool /usr/bin/time gcc pkg-config awk; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps --bench)"
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    local pid
    for pid in $(jobs -p); do kill "$pid" 2>/dev/null || true; done
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck disable=SC2046 # pkg-config's flags are words
gcc -O2 -o "$work/sdlfloor" "$floor_dir/sdlfloor.c" $(pkg-config --cflags --libs sdl2 SDL2_image) ||
    fail "cannot build $floor_dir/sdlfloor.c"

# An X server of our own on the first free display, which it reports through the pipe once it is ready. Its
# screen is of the size to which the game fits its window at 1340x619, so that making it the floor's 1340x620
# changes next to nothing: a window made at another size first would count its first textures in the peak.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 ${screen_size}x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display_number <"$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display_number"

# Arithmetic on decimals: calc EXPRESSION.
calc() { awk "BEGIN { print $1 }"; }
# CPU ticks (user + system, all threads) of a running process.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
tick_rate=$(getconf CLK_TCK)
# GNU time's report: user and system seconds, peak resident KiB, wall seconds (on its last line: a first
# one tells a status other than 0).
time_format='%U %S %M %e'

# Runs the floor for SECONDS: prints "frames cpu_seconds peak_kib wall_seconds".
floor_run() {
    local run_seconds=$1 out="$work/floor-$1"
    env "${renderer_env[@]}" /usr/bin/time -f "$time_format" -o "$out.time" "$work/sdlfloor" "$repo/assets" \
        "$run_seconds" \
        2>"$out.err" >/dev/null || fail "sdlfloor failed: $(cat "$out.err")"
    local frames
    frames=$(sed -n 's/^sdlfloor: \([0-9]*\) frames$/\1/p' "$out.err")
    [ -n "$frames" ] || fail "sdlfloor printed no frame count: $(cat "$out.err")"
    read -r user system kib wall < <(tail -1 "$out.time")
    echo "$frames $(calc "$user + $system") $kib $wall"
}

# The window of a process, once it is mapped; made the size of the floor's.
game_window() {
    local pid=$1 window=
    for _ in $(seq 1 100); do
        window=$(xdotool search --pid "$pid" 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "the game's window did not appear"
    xdotool windowsize "$window" 1340 620
    echo "$window"
}

# Waits for the game's line "measured PLACE: ..." in FILE while PID runs; prints it.
measured_line() {
    local file=$1 pid=$2 place=$3 line=
    for _ in $(seq 1 $(((seconds + 120) * 10))); do
        line=$(grep -m1 "^measured $place: " "$file" || true)
        [ -n "$line" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$line" ] || fail "the game measured nothing at the $place: $(tail -5 "$file" "${file%.out}.err")"
    echo "$line"
}

# "frames in W s, F frames a second, CPU C s, M ms a frame" -> "M F"
figures_of() { sed -n 's/.* \([0-9.]*\) frames a second, CPU [0-9.]* s, \([0-9.]*\) ms a frame.*/\2 \1/p' <<<"$1"; }

# The game's process under GNU time, which is started in the background as $! by the caller.
child_of() {
    local parent=$1 child=
    for _ in $(seq 1 50); do
        child=$(pgrep -P "$parent" | head -1 || true)
        [ -n "$child" ] && break
        sleep 0.1
    done
    [ -n "$child" ] || fail "the game did not start"
    echo "$child"
}

peak_mib() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }

revision=$(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown)
echo "game: $game ($revision); $seconds s counted of each, $hidden_seconds s hidden"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) at the start; Xvfb on $DISPLAY (${screen_size}x24)"
results=()
for renderer in software opengl; do
    if [ "$renderer" = software ]; then
        renderer_env=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
    else
        renderer_env=()
    fi

    read -r short_frames short_cpu _ short_wall < <(floor_run 2)
    read -r long_frames long_cpu floor_kib long_wall < <(floor_run $((seconds + 2)))
    floor_ms=$(calc "($long_cpu - $short_cpu) * 1000 / ($long_frames - $short_frames)")
    floor_fps=$(calc "($long_frames - $short_frames) / ($long_wall - $short_wall)")

    # The menu, then the window hidden.
    data="$work/data-menu-$renderer"
    mkdir "$data"
    env "${renderer_env[@]}" /usr/bin/time -f "$time_format" -o "$work/menu-$renderer.time" \
        "$game" --data-dir "$data" --measure "$seconds" >"$work/menu-$renderer.out" 2>"$work/menu-$renderer.err" &
    time_pid=$!
    pid=$(child_of "$time_pid")
    window=$(game_window "$pid")
    menu_line=$(measured_line "$work/menu-$renderer.out" "$pid" menu)
    read -r menu_ms menu_fps < <(figures_of "$menu_line")
    xdotool windowunmap "$window"
    sleep 1
    before=$(ticks "$pid")
    sleep "$hidden_seconds"
    after=$(ticks "$pid")
    xdotool windowmap "$window"
    hidden=$(calc "($after - $before) * 100 / $tick_rate / $hidden_seconds")
    sleep 1
    kill -TERM "$pid"
    wait "$time_pid" || true
    read -r _ _ menu_kib _ < <(tail -1 "$work/menu-$renderer.time")

    # The busiest board: the first nine levels won headless, then the tenth played in the window.
    data="$work/data-board-$renderer"
    mkdir "$data"
    "$game" --headless --autoplay 9 --bot perfect --seed 1 --data-dir "$data" >"$work/prepare.out" 2>&1 ||
        fail "the nine levels before the board were not played: $(tail -3 "$work/prepare.out")"
    [ "$(grep -c ' victory ' "$work/prepare.out")" = 9 ] || fail "the nine levels before the board were not all won"
    env "${renderer_env[@]}" /usr/bin/time -f "$time_format" -o "$work/board-$renderer.time" \
        "$game" --data-dir "$data" --autoplay 1 --bot perfect --bot-pace "$pace" --seed 1 \
        --measure "$seconds" --measure-at board >"$work/board-$renderer.out" 2>"$work/board-$renderer.err" &
    time_pid=$!
    pid=$(child_of "$time_pid")
    game_window "$pid" >/dev/null
    board_line=$(measured_line "$work/board-$renderer.out" "$pid" board)
    read -r board_ms board_fps < <(figures_of "$board_line")
    wait "$time_pid" || true
    read -r _ _ board_kib _ < <(tail -1 "$work/board-$renderer.time")
    grep -q "^Level_1_10 " "$work/board-$renderer.out" || fail "the board measured was not level 10: $(cat "$work/board-$renderer.out")"

    results+=("$(printf '| %s | floor | %.2f | | %.1f | %s MB | |' "$renderer" "$floor_ms" "$floor_fps" "$(peak_mib "$floor_kib")")")
    results+=("$(printf '| %s | menu | %.2f | %.2fx | %.1f | %s MB | %.2f%% of a core |' "$renderer" "$menu_ms" \
        "$(calc "$menu_ms / $floor_ms")" "$menu_fps" "$(peak_mib "$menu_kib")" "$hidden")")
    results+=("$(printf '| %s | board | %.2f | %.2fx | %.1f | %s MB | |' "$renderer" "$board_ms" \
        "$(calc "$board_ms / $floor_ms")" "$board_fps" "$(peak_mib "$board_kib")")")
    echo "$renderer: $menu_line"
    echo "$renderer: $board_line"
done
echo "machine: load $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo
echo "| renderer | what | CPU per frame (ms) | to the floor | frames a second | peak resident | hidden |"
echo "|---|---|---|---|---|---|---|"
printf '%s\n' "${results[@]}"
