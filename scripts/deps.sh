#!/usr/bin/env bash
# Installs the Debian packages Pebra needs to build, run and test.
# Idempotent: returns quickly when everything is present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-svg-dev qt6-qpa-plugins libqt6opengl6-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-shapes qml6-module-qtquick-window
  qml6-module-qtqml-workerscript qml6-module-qtqml qml6-module-qtqml-models qml6-module-qttest
  qml6-module-qtquick-dialogs
  libxcb1-dev libxcb-shape0-dev libxcb-xinput-dev libxcb-keysyms1-dev libxcb-ewmh-dev
  libxcb-randr0-dev libxcb-screensaver0-dev libxcb-xtest0-dev libx11-dev libx11-xcb-dev
  libpulse-dev libsecret-1-dev libical-dev libxkbcommon-dev libglib2.0-dev libglib2.0-bin gsettings-desktop-schemas tzdata openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libfuzzer-14-dev libclang-rt-14-dev
  fonts-materialdesignicons-webfont fonts-noto-cjk fonts-dejavu-core
  xvfb xauth x11-apps x11-utils x11-xserver-utils x11-xkb-utils xdotool xautomation imagemagick openbox xterm
  xserver-xorg-core xserver-xorg-video-dummy
  dbus dbus-x11 python3-dbusmock python3-dbus python3-gi gnome-keyring libsecret-tools python3
  pulseaudio mpv mpv-mpris playerctl sox stress-ng faketime
  libheif-dev libheif-examples libarchive-dev zip libexif-dev ffmpeg
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop
  apertium apertium-eng-spa libcld2-dev at-spi2-core zenity xclip fonts-tlwg-loma-otf fonts-lohit-deva
  qt6-image-formats-plugins
  qt6-multimedia-dev qml6-module-qtmultimedia
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  haskell-status-notifier-item-utils haskell-gtk-sni-tray-utils trayer
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    SUDO=sudo
  else
    SUDO=
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
