#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds the Release plug-in and installs the bundle
# where Linux VST3 hosts look for it (~/.vst3).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGLOAMSPIRE_BUILD_TESTS=OFF -DGLOAMSPIRE_BUILD_BENCHMARKS=OFF
cmake --build build/release --target GLOAMSPIRE_VST3

bundle="build/release/GLOAMSPIRE_artefacts/Release/VST3/GLOAMSPIRE.vst3"
destination="$HOME/.vst3"
mkdir -p "$destination"
rm -rf "$destination/GLOAMSPIRE.vst3"
cp -R "$bundle" "$destination/"
echo "Installed GLOAMSPIRE.vst3 to $destination/GLOAMSPIRE.vst3"
