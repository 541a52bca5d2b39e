#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kalvix need: every
# program and Python module a test calls is among them (the tests' Python is
# Debian's /usr/bin/python3, with its pandas, numpy, olefile, dbusmock and
# Xlib), and a test whose tool is missing fails naming it.
# Idempotent and quiet when everything is there; runs apt-get update only when
# something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config
  libgtest-dev libgmock-dev
  qtbase5-dev libqt5opengl5-dev
  libgsf-1-dev libglib2.0-dev
  zlib1g-dev libdeflate-dev libzip-dev libpng-dev libjpeg-dev libgif-dev
  libboost-dev libcrypt-dev
  libmsgpack-cxx-dev
  libgl-dev libglu1-mesa-dev
  python3 python3-olefile python3-numpy python3-scipy python3-pandas
  fonts-dejavu-core locales
  xvfb x11-utils x11-xserver-utils imagemagick xdotool python3-xlib
  tesseract-ocr
  libudev-dev libusb-1.0-0-dev
  qtconnectivity5-dev libqt5bluetooth5-bin libbluetooth-dev
  python3-dbusmock dbus-daemon
  mdbtools-dev
  xdg-utils file
  gdb valgrind
  poppler-utils
  umockdev libumockdev-dev desktop-file-utils
  lintian
)

# The OPC UA interop test runs a Node.js client: Debian's nodejs and npm when
# no node is installed (the client's dependencies need Node.js 20; with an
# older one the test reports itself skipped).
if ! command -v node >/dev/null 2>&1; then
  PACKAGES+=(nodejs npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
