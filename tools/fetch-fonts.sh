#!/usr/bin/env bash
# Puts the ten embedded typefaces into resources/fonts/, made from pinned free sources (all SIL
# Open Font License 1.1): Sora and Archivo from npm package tarballs, Archivo Expanded SemiBold
# derived from the variable Archivo, JetBrains Mono from Debian's fonts-jetbrains-mono. Every file
# is checked against resources/fonts/SHA256SUMS, so a build embeds the same bytes on any machine.
# Does nothing when the files are already there and match. "--record" rewrites the checksums.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fonts="$root/resources/fonts"
sums="$fonts/SHA256SUMS"

if [ "${1:-}" != "--record" ] && (cd "$fonts" && sha256sum --quiet --strict -c SHA256SUMS >/dev/null 2>&1); then
    exit 0
fi

for tool in npm woff2_decompress fonttools /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "fetch-fonts: $tool is missing (run tools/install-deps.sh)" >&2; exit 1; }
done
jetbrains=/usr/share/fonts/truetype/jetbrains-mono
[ -f "$jetbrains/JetBrainsMono-Regular.ttf" ] || { echo "fetch-fonts: fonts-jetbrains-mono is missing" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
mkdir -p "$stage" "$work/npm"

echo "fetch-fonts: fetching the pinned font packages"
(cd "$work/npm" && npm pack --silent --cache "$work/npm-cache" \
    @expo-google-fonts/sora@0.4.2 @expo-google-fonts/archivo@0.4.2 @fontsource-variable/archivo@5.3.0 >/dev/null)
for package in expo-google-fonts-sora-0.4.2 expo-google-fonts-archivo-0.4.2 fontsource-variable-archivo-5.3.0; do
    mkdir -p "$work/$package"
    tar -xzf "$work/npm/$package.tgz" -C "$work/$package"
done
sora="$work/expo-google-fonts-sora-0.4.2/package"
archivo="$work/expo-google-fonts-archivo-0.4.2/package"
variable="$work/fontsource-variable-archivo-5.3.0/package"

cp "$sora/300Light/Sora_300Light.ttf"         "$stage/Sora-Light.ttf"
cp "$sora/400Regular/Sora_400Regular.ttf"     "$stage/Sora-Regular.ttf"
cp "$sora/500Medium/Sora_500Medium.ttf"       "$stage/Sora-Medium.ttf"
cp "$sora/600SemiBold/Sora_600SemiBold.ttf"   "$stage/Sora-SemiBold.ttf"
cp "$archivo/400Regular/Archivo_400Regular.ttf"               "$stage/Archivo-Regular.ttf"
cp "$archivo/500Medium/Archivo_500Medium.ttf"                 "$stage/Archivo-Medium.ttf"
cp "$archivo/400Regular_Italic/Archivo_400Regular_Italic.ttf" "$stage/Archivo-Italic.ttf"
cp "$jetbrains/JetBrainsMono-Regular.ttf" "$stage/JetBrainsMono-Regular.ttf"
cp "$jetbrains/JetBrainsMono-Medium.ttf"  "$stage/JetBrainsMono-Medium.ttf"

# Archivo Expanded SemiBold: the variable font pinned at weight 600 and width 125, renamed so that
# it reports family "Archivo Expanded" and style "SemiBold". A fixed timestamp keeps the bytes
# identical from run to run.
echo "fetch-fonts: deriving Archivo Expanded SemiBold"
cp "$variable/files/archivo-latin-wdth-normal.woff2" "$work/ArchivoVariable.woff2"
woff2_decompress "$work/ArchivoVariable.woff2"
export SOURCE_DATE_EPOCH=0
fonttools varLib.instancer --quiet "$work/ArchivoVariable.ttf" wght=600 wdth=125 -o "$work/ArchivoExpanded.ttf"
/usr/bin/python3 - "$work/ArchivoExpanded.ttf" "$stage/ArchivoExpanded-SemiBold.ttf" <<'PY'
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
names = font["name"]
for nameID, text in ((1, "Archivo Expanded SemiBold"), (2, "Regular"), (3, "2.001;OMNI;ArchivoExpanded-SemiBold"),
                     (4, "Archivo Expanded SemiBold"), (6, "ArchivoExpanded-SemiBold"),
                     (16, "Archivo Expanded"), (17, "SemiBold")):
    names.setName(text, nameID, 3, 1, 0x409)
font.save(sys.argv[2])
PY

# The licence texts travel with the fonts.
cp "$sora/LICENSE_FONT"    "$stage/OFL-Sora.txt"
cp "$archivo/LICENSE_FONT" "$stage/OFL-Archivo.txt"
# Debian's copyright file predates JetBrains Mono's move to the OFL; the font's own name table
# states its licence, and the licence text is the same OFL 1.1 as above.
/usr/bin/python3 - "$stage/JetBrainsMono-Regular.ttf" "$sora/LICENSE_FONT" >"$stage/OFL-JetBrainsMono.txt" <<'PY'
import sys
from fontTools.ttLib import TTFont
names = TTFont(sys.argv[1])["name"]
print(names.getDebugName(0)); print(); print(names.getDebugName(13)); print()
text = open(sys.argv[2], encoding="utf-8").read()
print(text[text.index("-----"):], end="")
PY

if [ "${1:-}" = "--record" ]; then
    # After changing a pin: writes the new checksums, to be reviewed and committed.
    (cd "$stage" && sha256sum -- *.ttf) >"$sums"
fi
if ! (cd "$stage" && sha256sum --quiet --strict -c "$sums"); then
    echo "fetch-fonts: the fonts made here do not match $sums; nothing was changed" >&2
    exit 1
fi
cp "$stage"/* "$fonts/"
echo "fetch-fonts: ten typefaces in $fonts"
