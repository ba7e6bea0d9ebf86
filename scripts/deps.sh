# Sourced by run.sh, test.sh and bench.sh: installs the Debian packages that are missing and
# makes the comma-decimal locale that the tests use. Runs apt-get as root, or through sudo.

# Building and running: the compiler and build tools, the libraries, the window system
# plugins (X11 and Wayland), Qt's translation tools, the window's Japanese font, help2man for
# the man pages, and the ONNX project's classes and checker (on protobuf) for ONNX models.
tovrim_build_packages=(
  cmake ninja-build g++ pkg-config
  libfann-dev qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libcli11-dev
  qt6-qpa-plugins qt6-wayland qt6-l10n-tools fonts-ipafont-gothic
  help2man
  libonnx-dev libprotobuf-dev
)

# Only for the tests and the benchmark: the test libraries, the locale, the Windows resource
# compiler, the validators of the desktop entry and the AppStream metainfo, the shells that
# read tovrim-cli's completion, GNU parallel (tune's shards run as a job array would), the
# engines that the manual's distributed recipes run on (a one-node Slurm with munge, Open MPI,
# an sshd and rsync for GNU parallel over ssh), what builds and checks the Debian packages, and
# for the ONNX tests the onnx package's checker and node (ONNX Runtime's Node package comes from
# the npm registry: test.sh).
tovrim_test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev locales
  binutils-mingw-w64-x86-64 appstream desktop-file-utils
  zsh fish parallel
  slurm-wlm munge openmpi-bin openssh-server openssh-client rsync
  dpkg-dev lintian
  python3-onnx nodejs
)

tovrim_can_be_root() {
  [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null
}

tovrim_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Runs apt-get quietly; when it fails, shows everything it said.
tovrim_apt_get() {
  local log status=0
  log=$(mktemp)
  tovrim_as_root env DEBIAN_FRONTEND=noninteractive apt-get -q "$@" >"$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    cat "$log" >&2
    echo "apt-get $1 failed (exit code $status)." >&2
  fi
  rm -f "$log"
  return $status
}

# Installs those of the given packages that are missing.
tovrim_install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! command -v apt-get >/dev/null; then
    echo "These Debian packages are missing, or their equivalents on this system: ${missing[*]}" >&2
    echo "Install them with the system's package manager, then run $(basename "$0") again." >&2
    return 1
  fi
  if ! tovrim_can_be_root; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, and sudo is not installed. As root, run:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "then run $(basename "$0") again." >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  tovrim_apt_get update || return
  tovrim_apt_get install -y --no-install-recommends "${missing[@]}"
}

tovrim_make_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    if ! tovrim_can_be_root; then
      echo "The tests need the de_DE.UTF-8 locale, and making it needs root (sudo is not installed)." >&2
      echo "As root, add the line 'de_DE.UTF-8 UTF-8' to /etc/locale.gen and run locale-gen." >&2
      return 1
    fi
    echo "Generating the de_DE.UTF-8 locale"
    tovrim_as_root sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | tovrim_as_root tee -a /etc/locale.gen >/dev/null
    tovrim_as_root locale-gen >/dev/null
  fi
}
