#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, and nothing when all
# are present. This list is the one place where the project's dependencies are named.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config ccache clang-format
  # faster linkers than the default one; the build takes the first it finds
  mold lld
  # libraries
  libwxgtk3.2-dev libsqlite3-dev libmozjs-102-dev libcairo2-dev libfreetype-dev libfontconfig-dev
  libtinyxml-dev libpugixml-dev zlib1g-dev libbz2-dev libssl-dev nlohmann-json3-dev
  # the alerts' sounds play through ALSA
  libasound2-dev
  # the designer's point picking holds the program's input through GTK itself
  libgtk-3-dev
  # the main window's place on the screen is read from the X server
  libx11-dev
  # the built-in pictures are drawn from SVG at build time
  librsvg2-bin
  # fonts embedded at build time
  fonts-dejavu-core fonts-dseg
  # the installed-font tests use a folder of their own with all four DejaVu Sans styles
  fonts-dejavu-extra
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3 python3-cryptography locales
  # the program test finds, pictures and closes the program's window on the X display
  python3-xlib
  # and runs the program under a window manager on a virtual screen of its own
  openbox
  # the log's time texts are checked in a named zone with daylight saving
  tzdata
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The number-conversion tests run under a German locale (comma as decimal separator).
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ -f /etc/locale.gen ]; then
    "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo_cmd[@]}" locale-gen >/dev/null
  fi
fi
exit 0
