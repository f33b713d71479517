#!/usr/bin/env bash
# install-deps.sh -- installs the Debian packages the build needs that are missing.
# As root it runs apt-get; otherwise it prints the exact line to run and stops.
# With "test" it adds what the tests run besides the build (the real window's
# test drives the game on a virtual X server with xdotool and ImageMagick);
# with "fuzz" the compiler the fuzz targets need; with "xvfb" the virtual X
# server, key presser and timer of bench/whole_program.sh; with "web" the
# compiler to WebAssembly, the compressors of its copies and the Python of
# `make web-serve`; with "web-test" the two browsers and the Node.js that
# drives them. ccache is wanted, not needed: as root it comes with the rest,
# and the build uses it when it is there (each build folder then compiles
# only what another has not).
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev libcairo2-dev fonts-dejavu-core
  googletest libgtest-dev libbenchmark-dev
  libx11-dev
)
if [[ "${1:-}" == test ]]; then
  packages+=(xvfb xdotool imagemagick)
fi
if [[ "${1:-}" == fuzz ]]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [[ "${1:-}" == web ]]; then
  packages+=(emscripten binaryen python3 gzip brotli)
fi
if [[ "${1:-}" == web-test ]]; then
  packages+=(chromium firefox-esr)
  # A Node.js from elsewhere (with its own npm) serves as well as Debian's.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
if [[ "${1:-}" == xvfb ]]; then
  packages+=(xvfb xdotool time)
fi

wanted=(ccache)

installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" == "install ok installed" ]]
}
# Builds side by side (CI's lanes) may call this at once: as root one
# installs at a time, and each looks at what is missing only once the one
# before it has finished, so none trips over another's apt-get lock.
if [[ $(id -u) -eq 0 ]]; then
  exec 9>/var/lock/tolvane-install-deps.lock
  flock 9
fi
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [[ $(id -u) -eq 0 ]]; then
  for p in "${wanted[@]}"; do
    installed "$p" || missing+=("$p")
  done
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq -o DPkg::Lock::Timeout=600
  apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
else
  echo "Tolvane needs these Debian packages, which are not installed: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
