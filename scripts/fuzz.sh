#!/usr/bin/env bash
# Builds the document reader's fuzzer with clang (libFuzzer, AddressSanitizer, UBSan) into
# build-fuzz/ and runs it from the seed corpus in fuzz/corpus. Exits non-zero when the build
# fails or the fuzzer finds a crash; the fuzzer's log is printed only then. FUZZ_BUILD_DIR
# overrides the build folder.
#
#   scripts/fuzz.sh [SECONDS]        open-ended search for SECONDS seconds (default 60) from a
#                                    new random seed each time
#   scripts/fuzz.sh --runs N [SEED]  exactly N inputs from a fixed seed (default 1): the same
#                                    inputs on every machine, as the test suite runs it
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [ "${1:-}" = "--runs" ]; then
    limit=(-runs="${2:?--runs needs a number}" -seed="${3:-1}")
    what="${2} inputs from seed ${3:-1}"
else
    seconds=${1:-60}
    limit=(-max_total_time="$seconds")
    what="${seconds}s"
fi
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
mkdir -p "$build"

if ! cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1; then
    tail -n 30 "$build/configure.log"
    echo "fuzz.sh: configuring the fuzzer failed" >&2
    exit 2
fi
if ! cmake --build "$build" --parallel 2 >"$build/build.log" 2>&1; then
    tail -n 30 "$build/build.log"
    echo "fuzz.sh: building the fuzzer failed" >&2
    exit 2
fi

work=$(mktemp -d "$build/run.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp fuzz/corpus/* "$work/corpus/"

log="$build/fuzz.log"
status=0
"$build/document_reader_fuzz" "${limit[@]}" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" >"$log" 2>&1 || status=$?

if [ "$status" -ne 0 ]; then
    # The last lines hold the report, the offending input and its location.
    grep -v -E '^#[0-9]+' "$log" | tail -n 30 || true
    mkdir -p "$build/crashes"
    cp "$work"/artifacts/* "$build/crashes/" 2>/dev/null || true
    echo "fuzz.sh: the fuzzer failed (exit $status); inputs kept in $build/crashes" >&2
    exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
echo "fuzz.sh: no crash in ${what} (${runs:-?} inputs)"
