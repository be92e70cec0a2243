#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build and test packages is missing.
# Usage: scripts/deps.sh [extra-package ...]
set -euo pipefail

# help2man: the manual page is made from --help. dpkg-dev and file: cpack -G DEB works out the
# package's dependencies with dpkg-shlibdeps. poppler-utils and librsvg2-bin: the figure tests
# read the PDF and render the SVG with them. nlohmann-json3-dev: the setup file's JSON, read and
# written without Qt. libsleef-dev: the language's library functions, the same bits in every
# vector width. zlib1g-dev: the CRC of the PNG chunk that carries the setup. shared-mime-info:
# the install test builds a MIME database from the setup files' type. libspng-dev: the PNG files,
# encoded a few times as fast as Qt's writer does.
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev help2man
          qt6-base-dev qt6-svg-dev fonts-liberation2 dpkg-dev file poppler-utils librsvg2-bin
          nlohmann-json3-dev libsleef-dev zlib1g-dev shared-mime-info libspng-dev "$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
