#!/usr/bin/env bash
# A long autoplayed run of the sanitized game: it must finish with no AddressSanitizer, LeakSanitizer or
# UndefinedBehaviorSanitizer report, and its resident memory must stay flat once it has warmed up.
#
#     tools/proofs/soak.sh [BUILD_DIR] [LEVELS] [GAME OPTIONS...]
#
# BUILD_DIR is a sanitized build (default: the one scripts/test makes, build/test or TARVO_TEST_BUILD);
# LEVELS defaults to 2000.
# The game runs headless with the human player and a fresh data folder; extra options go to the game (for
# example --bot-forget 0.5). Samples the resident memory every 10 s, and prints the levels played, the
# memory after the first tenth of the run and at its end, and every line the game wrote to standard error.
# Exits 1 on a sanitizer report, a failed exit or a growth of more than 5% after warm-up.
set -uo pipefail

build_dir=${1:-${TARVO_TEST_BUILD:-build/test}}
levels=${2:-2000}
shift $(( $# > 2 ? 2 : $# ))
game="$build_dir/tarvo-memory"
if [ ! -x "$game" ]; then
    echo "soak.sh: no game at $game (build it first: scripts/test)" >&2
    exit 2
fi
case "$levels" in
'' | *[!0-9]* | 0) echo "soak.sh: LEVELS must be a positive number, got '$levels'" >&2; exit 2 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy, so that a rebuild during the run does not change the program under it.
cp "$game" "$work/tarvo-memory"
assets=$(cd "$(dirname "$0")/../../assets" && pwd)
command=("$work/tarvo-memory" --assets "$assets" --headless --autoplay "$levels"
    --bot human --seed 7 --data-dir "$work/data" "$@")
shown="${command[*]}"
echo "soak: ${shown//$work/TMP}"
start=$(date +%s)
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "${command[@]}" > "$work/out.log" 2> "$work/err.log" &
pid=$!
: > "$work/rss.log"
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/VmRSS/{print $2}' "/proc/$pid/status" 2>/dev/null)
    played=$(grep -c -E ' (victory|defeat) ' "$work/out.log")
    [ -n "$rss" ] && echo "$(( $(date +%s) - start )) $rss $played" >> "$work/rss.log"
    sleep 10
done
wait "$pid"
code=$?
elapsed=$(( $(date +%s) - start ))
played=$(grep -c -E ' (victory|defeat) ' "$work/out.log")
victories=$(grep -c ' victory ' "$work/out.log")

samples=$(wc -l < "$work/rss.log")
warm_line=$(( samples / 10 + 1 ))
warm=$(sed -n "${warm_line}p" "$work/rss.log" | awk '{print $2}')
last=$(tail -1 "$work/rss.log" | awk '{print $2}')
peak=$(awk 'BEGIN{m=0} {if ($2>m) m=$2} END{print m}' "$work/rss.log")
echo "soak: exit $code after ${elapsed} s, $played levels played ($victories victories)"
echo "soak: resident memory after warm-up (sample $warm_line of $samples) ${warm:-?} KiB, at the end ${last:-?} KiB, peak $peak KiB"
echo "soak: resident memory over the run (seconds, KiB, levels), every tenth sample:"
awk -v step=$(( samples / 10 > 0 ? samples / 10 : 1 )) '(NR - 1) % step == 0 {printf "    %s\n", $0}' "$work/rss.log"
echo "soak: standard error ($(wc -l < "$work/err.log") lines):"
sed 's/^/    /' "$work/err.log" | head -40

status=0
if grep -q -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$work/err.log"; then
    echo "soak: FAILED: a sanitizer report"
    status=1
fi
if [ "$code" -ne 0 ]; then
    echo "soak: FAILED: the game exited with $code"
    status=1
fi
if [ "$samples" -lt 20 ]; then
    echo "soak: too short a run to judge the memory ($samples samples)"
elif [ -n "${warm:-}" ] && [ -n "${last:-}" ] && [ "$last" -gt $(( warm + warm / 20 )) ]; then
    echo "soak: FAILED: resident memory grew by more than 5% after warm-up"
    status=1
fi
[ "$status" -eq 0 ] && echo "soak: passed"
exit "$status"
