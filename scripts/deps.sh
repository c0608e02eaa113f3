#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Usage: scripts/deps.sh [play|test]
set -euo pipefail

common=(cmake ninja-build g++ pkg-config
        libsdl2-dev libepoxy-dev libbullet-dev libglm-dev nlohmann-json3-dev libfmt-dev
        libimgui-dev libstb-dev fonts-dejavu-core
        libgl1-mesa-dri libegl-mesa0 libegl1 libgles2)
testing=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth)

wanted=("${common[@]}")
if [ "${1:-play}" = test ]; then wanted+=("${testing[@]}"); fi

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in *"ok installed"*) ;; *) missing+=("$p") ;; esac
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing Debian packages: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  runner=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  runner=(sudo -n)
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  runner=(sudo)
else
  echo "error: these Debian packages are missing and I cannot install them (not root, no sudo):" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${runner[@]}" apt-get update -qq || true
if ! "${runner[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "error: apt-get could not install: ${missing[*]}" >&2
  echo "Try: sudo apt-get update && sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
