#!/usr/bin/env bash
# Kills the proof saver at random moments while it saves, KILLS times (default 10000), and checks after
# every kill that the preferences file holds the last reported save or the one in flight.
#   tools/proofs/kill-loop.sh [KILLS] [SEED]
# on the tree that scripts/test builds (build/test, or TARVO_TEST_BUILD).
set -euo pipefail
cd "$(dirname "$0")/../.."
kills="${1:-10000}"
seed="${2:-$(date +%s)}"
build_dir="${TARVO_TEST_BUILD:-build/test}"
if [ ! -x "$build_dir/tests/tests_proofs" ]; then
    echo "kill-loop.sh: no proofs at $build_dir/tests/tests_proofs (build them first: scripts/test)" >&2
    exit 2
fi
TARVO_PROOF_KILLS="$kills" TARVO_PROOF_SEED="$seed" \
    "$build_dir/tests/tests_proofs" --gtest_filter='SaveCrash.KilledAtRandom*'
