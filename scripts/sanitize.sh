#!/usr/bin/env bash
# Builds the Qt-free libraries (core, document, engine) and their tests with AddressSanitizer
# and UBSan into build-asan/ and runs them: the core, document and engine tests, the deep-zoom
# attack (random generators with document-only rules at random centres from 1 to 1e15
# magnification) among them. Any finding stops the run and fails it. SANITIZE_BUILD_DIR
# overrides the build folder.
#
#   scripts/sanitize.sh           build and run
#   scripts/sanitize.sh --build   build only
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SANITIZE_BUILD_DIR:-build-asan}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_BUILD_GUI=OFF \
    -DKELVORAN_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel 2 --target core_tests document_tests engine_tests
if [ "${1:-}" = "--build" ]; then
    exit 0
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for tests in core_tests document_tests engine_tests; do
    echo "== $tests under AddressSanitizer and UBSan"
    if ! "$build/bin/$tests" --gtest_brief=1; then
        status=1
    fi
done
exit $status
