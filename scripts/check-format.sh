#!/usr/bin/env bash
# Fails when a C++ source of ours differs from what the committed .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find engine processor presets kit editor tests benchmarks -name '*.cpp' -o -name '*.h')

if ((${#sources[@]} == 0)); then
    exit 0
fi

clang-format --dry-run --Werror "${sources[@]}"
