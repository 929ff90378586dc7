#!/usr/bin/env bash
# Installs the Debian packages Zavik builds, tests and runs with. Idempotent:
# apt-get runs only when a package is missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libcurl4-openssl-dev libzip-dev zlib1g-dev libpugixml-dev nlohmann-json3-dev libfmt-dev
  libfltk1.3-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # clang with its sanitizer and libFuzzer run-time: the ThreadSanitizer build and the fuzz targets
  clang libclang-rt-14-dev
  xvfb xauth x11-apps xdotool netpbm fonts-dejavu-core
  python3 python3-pil
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
