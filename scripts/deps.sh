#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Quiet when nothing is missing; uses sudo only when not root.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config clang-format
    libncurses-dev libsdl2-dev libpng-dev libcli11-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    hershey-fonts-data tmux xvfb xauth valgrind
    dpkg-dev lintian man-db
    libcairo2-dev fonts-dejavu-core poppler-utils libxml2-utils librsvg2-bin
    tesseract-ocr tesseract-ocr-eng tesseract-ocr-rus imagemagick xterm ngspice
    xdotool x11-utils fonts-dejavu-core kitty
    jq gnuplot-nox
    emscripten nodejs chromium
)
if [[ "${TOLV_FUZZ:-}" == 1 ]]; then packages+=(clang-16 libclang-rt-16-dev); fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
echo "Installing missing packages: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# Another package manager at work (an unattended upgrade) holds the lock for a while:
# wait for it rather than fail.
lock=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${lock[@]}" update -qq >/dev/null
"${sudo_cmd[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
