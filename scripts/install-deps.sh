#!/bin/sh
# Installs the Debian 12 packages that building, running and testing need
# (clang and its runtime libraries for the libFuzzer targets included, and
# debootstrap for trying the package in a clean Debian root, the desktop's
# accessibility bus and a client of it for the screen-reader test, playerctl
# as the media controls' client in their test, lintian for checking the
# package, PulseAudio and its tools for the tests that record what plays;
# aubio only for the beat trackers' comparison in bench/), through
# sudo when not root. Packages already present are skipped.
set -eu
packages="g++ cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libmpv-dev libgtest-dev libgmock-dev
libbenchmark-dev ffmpeg fonts-liberation fonts-dejavu-core xvfb xdotool x11-utils imagemagick openbox
libqt6svg6 qt6-qpa-plugins clang libclang-rt-14-dev dbus-daemon dbus-bin playerctl debootstrap libxcb-randr0-dev appstream libarchive-dev
xdg-utils desktop-file-utils shared-mime-info libfile-mimeinfo-perl \
at-spi2-core python3-pyatspi lintian pulseaudio pulseaudio-utils \
libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev libqm-dsp-dev libfftw3-dev libaubio-dev"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
