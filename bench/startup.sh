#!/usr/bin/env bash
# Start-up of the game: time from process start to the first frame of the interactive menu (the game's own
# --quit-at-menu figure), wall time to exit and peak resident memory (/usr/bin/time -v), headless and in a
# window under Xvfb. Each run gets a fresh data folder; one untimed run of each kind warms the page cache.
#
#     bench/startup.sh [BUILD_DIR] [RUNS]     (from the repository root; defaults: build/release, 20)
#
# Needs Xvfb and GNU time (scripts/install-deps --bench). The window runs draw with whatever renderer SDL
# picks on Xvfb (GL through Mesa's software rasteriser, or SDL's own software renderer); the probe's line
# names it. SDL_VIDEODRIVER, SDL_RENDER_DRIVER and SDL_AUDIODRIVER pass through to the game.
set -euo pipefail

build_dir=${1:-build/release}
runs=${2:-20}
game="$build_dir/tarvo-memory"
if [ ! -x "$game" ]; then
    echo "startup.sh: no game at $game (build a Release tree first)" >&2
    exit 2
fi
case "$runs" in
'' | *[!0-9]* | 0) echo "startup.sh: RUNS must be a positive number, got '$runs'" >&2; exit 2 ;;
esac
for tool in /usr/bin/time Xvfb; do
    if ! command -v "$tool" >/dev/null; then
        echo "startup.sh: $tool is missing (scripts/install-deps --bench)" >&2
        exit 2
    fi
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# An X server of our own on the first free display, which it reports through the pipe once it is ready.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display_number <"$work/display" || {
    echo "startup.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}
display=":$display_number"

# Runs the game once: run KIND INDEX. Leaves the probe's line, GNU time's report and stderr in $work.
run() {
    local kind=$1 index=$2
    local data="$work/data-$kind-$index"
    mkdir "$data"
    local args=(--quit-at-menu --data-dir "$data")
    local env_prefix=(env)
    local name
    for name in SDL_VIDEODRIVER SDL_RENDER_DRIVER SDL_AUDIODRIVER; do
        [ -z "${!name:-}" ] || env_prefix+=("$name=${!name}")
    done
    if [ "$kind" = headless ]; then
        args=(--headless "${args[@]}")
    else
        env_prefix+=(DISPLAY="$display")
    fi
    if ! "${env_prefix[@]}" /usr/bin/time -v -o "$work/time-$kind-$index" "$game" "${args[@]}" \
        >"$work/out-$kind-$index" 2>"$work/err-$kind-$index"; then
        echo "startup.sh: the $kind run $index failed:" >&2
        cat "$work/err-$kind-$index" >&2
        exit 1
    fi
    if ! grep -q '^menu interactive at frame ' "$work/out-$kind-$index"; then
        echo "startup.sh: the $kind run $index printed no start-up line:" >&2
        cat "$work/out-$kind-$index" "$work/err-$kind-$index" >&2
        exit 1
    fi
    rm -rf "$data"
    last_command="${env_prefix[*]} /usr/bin/time -v $game ${args[*]/#$data/FRESH_DIR}"
}

# Median (lower middle), minimum and maximum of the numbers on standard input.
stats() {
    sort -g | awk '{ v[NR] = $1 } END { printf "%s %s %s\n", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

# Wall clock of GNU time ("m:ss.ss" or "h:mm:ss") in milliseconds.
wall_ms() {
    sed -n 's/.*Elapsed (wall clock) time.*: //p' "$1" |
        awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.0f\n", s * 1000 }'
}

revision=$(git -C "$(dirname "$0")/.." rev-parse --short HEAD 2>/dev/null || echo unknown)
echo "game: $game ($revision), $runs runs of each kind"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), Xvfb on $display (1920x1080x24)"
for kind in headless window; do
    run "$kind" warmup
    for i in $(seq 1 "$runs"); do
        run "$kind" "$i"
    done
    mapfile -t outputs < <(seq -f "$work/out-$kind-%g" 1 "$runs")
    lines=$(grep -h '^menu interactive at frame ' "${outputs[@]}")
    field() { sed -n "s/$1/\\1/p" <<<"$lines" | stats; }
    read -r start_med start_min start_max < <(field '.*, \([0-9.]*\) ms after process start.*')
    read -r main_med main_min main_max < <(field '.*, \([0-9.]*\) ms after main.*')
    read -r frame_med frame_min frame_max < <(field '.*at frame \([0-9]*\),.*')
    read -r wall_med _ wall_max < <(for i in $(seq 1 "$runs"); do wall_ms "$work/time-$kind-$i"; done | stats)
    read -r rss_med _ rss_max < <(for i in $(seq 1 "$runs"); do
        sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time-$kind-$i"
    done | stats)
    renderer=$(sed -n 's/.*, renderer //p' <<<"$lines" | sort | uniq -c | sed 's/^ *//' | paste -sd ';' -)
    echo
    echo "$kind: $last_command"
    echo "  menu interactive after process start: median $start_med ms (min $start_min, max $start_max)"
    echo "  menu interactive after main:          median $main_med ms (min $main_min, max $main_max)"
    echo "  at frame:                             median $frame_med (min $frame_min, max $frame_max)"
    echo "  wall time to exit:                    median $wall_med ms (max $wall_max)"
    echo "  maximum resident set size:            median $rss_med KiB (max $rss_max)"
    [ -z "$renderer" ] || echo "  renderer (runs):                      $renderer"
    mapfile -t errors < <(seq -f "$work/err-$kind-%g" 1 "$runs")
    warnings=$(cat "${errors[@]}" | sort | uniq -c | sort -rn | head -5)
    if [ -n "$warnings" ]; then
        echo "  standard error (count, line):"
        while IFS= read -r warning; do echo "    $warning"; done <<<"$warnings"
    fi
done
