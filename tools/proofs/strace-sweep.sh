#!/usr/bin/env bash
# Kills the proof saver on entering each system call of one save in turn, as strace sees them: for every
# call of the save path (openat, write, fsync, close, rename, unlink) on the data folder, the N-th one for
# N = 1, 2, ... until the save completes. After every kill the saver's own loading path must find the record of
# the previous save or of the one in flight.
#   tools/proofs/strace-sweep.sh
# on the tree that scripts/test builds (build/test, or TARVO_TEST_BUILD); needs strace.
set -euo pipefail
cd "$(dirname "$0")/../.."
saver="${TARVO_TEST_BUILD:-build/test}/tools/proofs/tarvo-proof-saver"
if [ ! -x "$saver" ]; then
    echo "strace-sweep.sh: no saver at $saver (build it first: scripts/test)" >&2
    exit 2
fi
# The leak checker of a sanitized build cannot run under a tracer.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
"$saver" "$data" 1 >/dev/null
stored() { "$saver" "$data" check 2>"$work/check.err" | sed -n 's/^stored //p'; }
kills=0
for call in openat write fsync close rename renameat renameat2 unlink unlinkat; do
    for ((n = 1; ; n++)); do
        before="$(stored)"
        [ -n "$before" ] || { echo "strace-sweep: the record did not load before $call #$n" >&2; exit 1; }
        status=0
        strace -f -qq -o /dev/null -P "$data" -P "$data/preferences.json" -P "$data/preferences.json.tmp" \
            -e trace="$call" -e inject="$call:signal=KILL:when=$n" "$saver" "$data" 1 >/dev/null 2>&1 || status=$?
        after="$(stored)"
        if [ -z "$after" ] || { [ "$after" != "$before" ] && [ "$after" != "$((before + 1))" ]; }; then
            echo "strace-sweep: killed at $call #$n: stored '${after}' after save $before" >&2
            cat "$work/check.err" >&2
            exit 1
        fi
        if [ "$status" -eq 0 ]; then
            [ "$after" = "$((before + 1))" ] || { echo "strace-sweep: a completed save was lost" >&2; exit 1; }
            echo "$call: $((n - 1)) calls in the save path, each killed"
            break
        fi
        kills=$((kills + 1))
    done
done
echo "strace-sweep: $kills kills, the file held the previous or the new save after each"
