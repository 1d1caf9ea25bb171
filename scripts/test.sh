#!/usr/bin/env bash
# Sets everything up, builds, and runs every test through ctest: the unit and widget tests,
# the end-to-end test under Xvfb and a fixed run of the document reader's fuzzer (a fixed seed
# and number of inputs; scripts/fuzz.sh SECONDS searches open-ended).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
ctest --test-dir build --output-on-failure --timeout 900 -j2
