# Shared steps of ./run, ./test and the scripts: install what is missing, configure and
# build (the build lays out the demonstration data folder in runtime/). Sourced, not run.

# Everything a fresh Debian machine needs to build, test and run the program; the last
# line is for the test that builds the Debian package and checks it.
VELMORA_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n
  libsqlite3-dev libbenchmark-dev libstemmer-dev libcsv-dev
  python3 fonts-noto-core
  dpkg-dev file desktop-file-utils appstream
)

# What scripts/fuzz needs on top: clang and its libFuzzer.
VELMORA_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# What scripts/screenshots needs on top: a virtual X display.
VELMORA_SCREENSHOT_PACKAGES=(xvfb xauth)

# velmora_missing_packages PACKAGES...
velmora_missing_packages() {
  local package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || echo "$package"
  done
}

# velmora_install_packages [PACKAGES...]: VELMORA_PACKAGES when none are named.
velmora_install_packages() {
  local -a wanted=("$@") missing
  ((${#wanted[@]})) || wanted=("${VELMORA_PACKAGES[@]}")
  mapfile -t missing < <(velmora_missing_packages "${wanted[@]}")
  ((${#missing[@]} == 0)) && return 0
  echo "Installing missing packages: ${missing[*]}"
  local -a as_root
  if ((EUID == 0)); then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "These Debian packages are missing and cannot be installed without root or sudo:" >&2
    echo "  ${missing[*]}" >&2
    echo "Install them (apt-get install ${missing[*]}) and run this command again." >&2
    return 1
  fi
  "${as_root[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# velmora_build BUILD_DIR [CMAKE_ARGS...]
velmora_build() {
  local build_dir=$1
  shift
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BENCHMARKS=ON "$@"
  cmake --build "$build_dir" --parallel "$(nproc)"
}
