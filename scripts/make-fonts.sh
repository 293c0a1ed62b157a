#!/usr/bin/env bash
# Regenerates the compiled-in fonts of Assets/ and their licence texts from the published fonts:
#   Noto Sans JP 2.004 (static TrueType) from the npm package @expo-google-fonts/noto-sans-jp 0.4.3,
#   JetBrains Mono 2.242 (TrueType) from Debian's fonts-jetbrains-mono.
# The subsets are cut with Debian's fontTools. The results are committed; rerun this only to change
# the coverage or the sources, and review the printed report of code points that a source lacks.
set -euo pipefail
cd "$(dirname "$0")/.."

notoPackage="@expo-google-fonts/noto-sans-jp@0.4.3"
jetbrainsDir=/usr/share/fonts/truetype/jetbrains-mono
# Debian's own interpreter: the python3 first on PATH may be another one without fontTools.
python=/usr/bin/python3

packages=(fonttools python3-fonttools fonts-jetbrains-mono)
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
# npm may come from elsewhere than Debian; ask apt for it only when there is none at all.
if ! command -v npm >/dev/null; then
    missing+=(npm)
fi
if ((${#missing[@]} > 0)); then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

jetbrainsVersion="$(dpkg-query -W -f='${Version}' fonts-jetbrains-mono)"
case "$jetbrainsVersion" in
    2.242*) ;;
    *) echo "warning: fonts-jetbrains-mono is $jetbrainsVersion, not the 2.242 these assets were made from" >&2 ;;
esac

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$notoPackage" >/dev/null && tar xzf ./*.tgz)
noto="$work/package"

"$python" scripts/font_subsets.py \
    "$noto/400Regular/NotoSansJP_400Regular.ttf" \
    "$noto/700Bold/NotoSansJP_700Bold.ttf" \
    "$jetbrainsDir/JetBrainsMono-Regular.ttf" \
    "$jetbrainsDir/JetBrainsMono-Bold.ttf" \
    Assets

# Both families are under the SIL Open Font License 1.1; the licence travels with the fonts.
cp "$noto/LICENSE_FONT" Assets/NotoSansJP-OFL.txt
{
    echo "Copyright 2020 The JetBrains Mono Project Authors (https://github.com/JetBrains/JetBrainsMono)"
    echo
    sed -n '/^This Font Software is licensed under the SIL Open Font License/,$p' "$noto/LICENSE_FONT"
} >Assets/JetBrainsMono-OFL.txt

echo "Fonts written to Assets/."
