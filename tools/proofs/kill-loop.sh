#!/usr/bin/env bash
# Kills the proof saver at random moments while it saves, KILLS times (default 10000), and checks after
# every kill that the preferences file holds the last reported save or the one in flight.
#   tools/proofs/kill-loop.sh [KILLS] [SEED]     (after building in build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
kills="${1:-10000}"
seed="${2:-$(date +%s)}"
TARVO_PROOF_KILLS="$kills" TARVO_PROOF_SEED="$seed" \
    build/tests/tests_proofs --gtest_filter='SaveCrash.KilledAtRandom*'
