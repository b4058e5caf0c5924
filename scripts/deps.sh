#!/usr/bin/env bash
# Makes sure every Debian package the build, the asset generator and the tests
# use is installed (with --fuzz, also what scripts/fuzz.sh needs). Installs
# them when run as root; otherwise prints the one apt-get line to run and
# fails. Does nothing when all are present.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev libcairo2-dev libfontconfig-dev
  libspng-dev libstb-dev libvorbis-dev zlib1g-dev
  fonts-noto-cjk fonts-noto-color-emoji
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth espeak-ng sox libsox-fmt-base
  desktop-file-utils appstream
)

# The fuzzers (scripts/fuzz.sh) need clang and libFuzzer; nothing else does.
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang-14 libfuzzer-14-dev llvm-14)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root:  $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
