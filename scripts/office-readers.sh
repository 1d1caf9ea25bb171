#!/usr/bin/env bash
# Opens the EMF pictures in the office programs users paste them into: LibreOffice (Draw) and
# Inkscape convert a 600 x 500 picture's exported EMF and the clipboard's EMF to PNG, and the
# curve must lie where Kelvoran's own PNG has it, on a picture 158.75 mm wide. The programs are
# large, so this is not part of the test suite: it installs them when they are missing
# (inkscape, libreoffice-draw), builds the picture tests into build/ and runs only these.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
missing=()
for pkg in inkscape libreoffice-draw; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build --parallel 2 --target view_picture_tests
KELVORAN_OFFICE_READERS=1 QT_QPA_PLATFORM=offscreen \
    build/bin/view_picture_tests --gtest_filter='OfficeReaders.*'
