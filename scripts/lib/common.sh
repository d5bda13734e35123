# Shared by the project's scripts: run from the repository root, and
# install missing Debian packages.

cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1

# The Debian packages the project needs, grouped by what needs them. This is
# the one list: every script installs from it and every install hint a test
# prints names from it. One package a line, so that additions merge cleanly.

# Configuring and building the Linux program (the linux preset also builds
# its tests and benchmarks when their libraries are there).
QINGLI_BUILD_PACKAGES=(
  cmake
  ninja-build
  g++
  pkg-config
  qt6-base-dev
  qt6-svg-dev
  libespeak-ng-dev
  libsdl2-dev
  libsonic-dev
)

# Running the Linux program: its voice data and a font with Chinese glyphs
# (the Wine tests link the same font into Wine's GUI font).
QINGLI_RUN_PACKAGES=(
  espeak-ng-data
  fonts-droid-fallback
  qt6-wayland
)

# The Linux tests: unit tests, sanitizer builds, and the real window under a
# virtual display with a recording sound server.
QINGLI_LINUX_TEST_PACKAGES=(
  googletest
  libgtest-dev
  libgmock-dev
  clang-format
  espeak-ng
  xvfb
  xauth
  xdotool
  x11-utils
  xclip
  imagemagick
  openbox
  wmctrl
  pulseaudio
  pulseaudio-utils
  sox
  at-spi2-core
  python3-pyatspi
  dbus-daemon
)

# The Windows builds, and their tests under Wine on a virtual display
# (wineboot comes with wine, not wine64).
QINGLI_WINDOWS_TEST_PACKAGES=(
  g++-mingw-w64-i686
  g++-mingw-w64-x86-64
  binutils-mingw-w64-i686
  binutils-mingw-w64-x86-64
  wine
  wine64
  xvfb
  xdotool
  imagemagick
  fonts-droid-fallback
)

# scripts/run without a display: the program on a virtual display with a
# sound server that only records, a screenshot and a recording.
QINGLI_DEMO_PACKAGES=(
  xvfb
  xauth
  xdotool
  x11-utils
  imagemagick
  pulseaudio
  pulseaudio-utils
  sox
)

# The libFuzzer targets.
QINGLI_FUZZ_PACKAGES=(
  clang
  libclang-rt-dev
  cmake
  ninja-build
)

# The benchmarks (the linux preset builds them).
QINGLI_BENCH_PACKAGES=(
  libbenchmark-dev
  libx11-dev
)

# The Debian package (scripts/package), and the checks of what it installs:
# the menu entry, the metadata, the icons, the manual pages.
QINGLI_PACKAGING_PACKAGES=(
  dpkg-dev
  desktop-file-utils
  appstream
  librsvg2-bin
  man-db
)

# scripts/fresh-check: a fresh Debian root to run the README's commands in.
QINGLI_FRESH_CHECK_PACKAGES=(
  debootstrap
  git
)

# scripts/refresh-reading-data: the packages the pinned reading data comes
# from, and what unpacks and repacks it (the build needs none of them).
QINGLI_READING_DATA_PACKAGES=(
  rime-data-terra-pinyin
  unicode-data
  opencc
  bzip2
  xz-utils
)

# Everything scripts/test needs: every preset, every test, the fuzz smoke run.
QINGLI_PACKAGES=(
  "${QINGLI_BUILD_PACKAGES[@]}"
  "${QINGLI_RUN_PACKAGES[@]}"
  "${QINGLI_LINUX_TEST_PACKAGES[@]}"
  "${QINGLI_WINDOWS_TEST_PACKAGES[@]}"
  "${QINGLI_FUZZ_PACKAGES[@]}"
  "${QINGLI_BENCH_PACKAGES[@]}"
  "${QINGLI_PACKAGING_PACKAGES[@]}"
)

# ensure_packages NAME...: installs those that are missing.
ensure_packages() {
  local missing=()
  local name
  for name in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "ok installed"; then
      [[ " ${missing[*]} " == *" $name "* ]] || missing+=("$name")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq || return 1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install \
    -y -qq --no-install-recommends "${missing[@]}" >/dev/null || return 1
}
