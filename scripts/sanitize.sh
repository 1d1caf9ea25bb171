#!/usr/bin/env bash
# Builds the Qt-free libraries (core, document, engine) and their tests with AddressSanitizer
# and UBSan into build-asan/ and runs them: the core, document and engine tests, the deep-zoom
# attack (random generators with document-only rules at random centres from 1 to 1e15
# magnification) among them. Any finding stops the run and fails it. SANITIZE_BUILD_DIR
# overrides the build folder.
#
#   scripts/sanitize.sh           build and run
#   scripts/sanitize.sh --build   build only
#   scripts/sanitize.sh --render  also build kelvoran-render with both sanitizers into
#                                 build-asan-gui/ and render every example and the test
#                                 documents at fixed centres from 1 to 1e15 magnification,
#                                 plain, fitted and in detail, to every picture format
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

if [ "${1:-}" = "--render" ]; then
    gui=${SANITIZE_GUI_BUILD_DIR:-build-asan-gui}
    cmake -S . -B "$gui" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_BUILD_TESTS=OFF \
        -DKELVORAN_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" "${launcher[@]}" >/dev/null
    cmake --build "$gui" --parallel 2 --target kelvoran-render
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # Qt's own start-up keeps some memory to the end; leaks are looked for in the tests above.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    runs=0
    for doc in examples/*.kvr tests/app/render/data/*.kvr; do
        for view in "0.3,0.1 1" "0.5,0.2 1e5" "0.25,0 1e10" "0.31,0.07 1e15"; do
            set -- $view
            for mode in "" --fit --detail; do
                runs=$((runs + 1))
                rc=0
                "$gui/bin/kelvoran-render" "$doc" --depth 6 --size 200x150 --centre "$1" \
                    --magnify "$2" $mode --png "$work/a.png" --svg "$work/a.svg" \
                    --emf "$work/a.emf" --pdf "$work/a.pdf" >/dev/null 2>"$work/err" || rc=$?
                # A refused document (exit 3) is an answer; a sanitizer's report is not.
                if { [ $rc -ne 0 ] && [ $rc -ne 3 ]; } ||
                    grep -q "runtime error\|AddressSanitizer" "$work/err"; then
                    echo "finding: $doc --centre $1 --magnify $2 $mode (exit $rc)"
                    head -n 20 "$work/err"
                    status=1
                fi
            done
        done
    done
    echo "== kelvoran-render under AddressSanitizer and UBSan: $runs renders"
fi
exit $status
