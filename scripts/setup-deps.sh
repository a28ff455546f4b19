#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need.
# Idempotent and non-interactive; returns at once when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  git python3  # test.sh's check that each source a change reaches compiles alone
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6openglwidgets6
  qt6-translations-l10n  # Qt's own dialogs and buttons in the interface language
  libgl-dev libglu1-mesa-dev mesa-utils libgl1-mesa-dri
  libjpeg-dev libpng-dev libtiff-dev zlib1g-dev libopenjp2-7-dev
  qt6-image-formats-plugins  # style pictures in tga and wbmp (Qt's tga and wbmp image plugins)
  libasound2-dev  # the digitizer's signal tones
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libssl-dev  # the settings lock's PBKDF2 digest (libcrypto)
  libpolyclipping-dev  # benchmarks only: the offset compared with the Clipper library
  libopencv-imgproc-dev  # benchmarks only: the camera recognition compared with OpenCV's contours
  xvfb xauth x11-utils
  xdotool  # drives the real program under xvfb (drafting lines by mouse)
  openbox  # the window manager the demos run the program under
  fontconfig fonts-dejavu-core fonts-wqy-microhei
  libfreetype-dev hershey-fonts-data fonts-tlwg-garuda-ttf  # glyph sources of the plot's stroke fonts
  clang libclang-rt-14-dev
  hp2xx socat
  libxlsxwriter-dev libminizip-dev libexpat1-dev libfreexl-dev  # size tables in workbooks
  python3-openpyxl python3-xlwt  # the workbook tests' other writers and readers
  locales
  python3-ezdxf librecad poppler-utils  # outside readers of the AAMA/ASTM export
)

# Number text must not follow the process locale: the tests run once under a
# decimal-comma locale, generated here when it is missing.
ensure_comma_locale() {
  if locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then return 0; fi
  command -v localedef >/dev/null || return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "setup-deps: could not generate de_DE.UTF-8" >&2
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  ensure_comma_locale
  exit 0
fi

echo "setup-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_comma_locale
