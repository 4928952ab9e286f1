#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, skipping what is already there.
set -euo pipefail

packages=(
    # toolchain and libraries (the build scripts use Ninja and ccache when they are there)
    build-essential cmake ninja-build pkg-config git clang-format ccache
    juce-modules-source libflac-dev libvorbis-dev libogg-dev zlib1g-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libfreetype-dev libfontconfig1-dev
    libgtest-dev
    # tests: a display for editor tests, audio fixtures, screenshots
    xvfb xauth xdotool x11-apps imagemagick lame python3
    # an independent VST3 host
    ardour
    # embedded typefaces (tools/fetch-fonts.sh) and the backdrop generator (tools/make-backdrop.sh)
    fonts-jetbrains-mono woff2 fonttools libjpeg-turbo-progs
)
# npm fetches the pinned font packages; a machine whose Node.js already brings it keeps that one.
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
