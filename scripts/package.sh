#!/usr/bin/env bash
# Builds the Debian package: build/kelvoran_<version>-1_<arch>.deb (1.3-1 on amd64 today).
# Uses the build folder build/ (BUILD_DIR to choose another), configuring it if needed, and
# builds only what the package holds.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target kelvoran kelvoran-render kelvoran_packaging_files
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
ls "$build"/kelvoran_"$version"-*.deb
