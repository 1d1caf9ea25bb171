#!/usr/bin/env bash
# Sets everything up, builds, and starts Kelvoran (arguments are passed to the program).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -x build/bin/kelvoran ]; then
    exec build/bin/kelvoran "$@"
fi
exec build/bin/kelvoran-render --help
