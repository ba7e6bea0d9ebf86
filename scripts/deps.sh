# Sourced by run.sh and test.sh: installs the Debian packages that are missing and makes the
# comma-decimal locale that the tests use. Uses sudo when not root.

tovrim_packages=(
  cmake ninja-build g++ pkg-config
  libfann-dev qt6-base-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  fonts-ipafont-gothic locales
  binutils-mingw-w64-x86-64
)

tovrim_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

tovrim_install_packages() {
  local missing=()
  local p
  for p in "${tovrim_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    tovrim_as_root apt-get update -qq
    tovrim_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

tovrim_make_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Generating the de_DE.UTF-8 locale"
    tovrim_as_root sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | tovrim_as_root tee -a /etc/locale.gen >/dev/null
    tovrim_as_root locale-gen >/dev/null
  fi
}
