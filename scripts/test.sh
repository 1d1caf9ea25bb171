#!/usr/bin/env bash
# Sets everything up, builds, and runs every test through ctest: the unit and widget tests,
# the end-to-end test under Xvfb and a one-minute run of the document reader's fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
ctest --test-dir build --output-on-failure --timeout 900 -j2
