#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, if any is missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config googletest libgtest-dev libbenchmark-dev
          libsdl2-dev libsdl2-mixer-dev libpng-dev zlib1g-dev libvorbis-dev libogg-dev
          libgl-dev libgl1-mesa-dev libgl1-mesa-dri libegl1 libegl-mesa0 xvfb xauth libcurl4-openssl-dev
          libmicrohttpd-dev libsqlite3-dev libssl-dev openssl curl clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
