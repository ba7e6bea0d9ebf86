#!/usr/bin/env bash
# Builds the Debian packages of a build folder with CPack into a folder of the test's own,
# checks them with lintian (no error; no warning but those the README lists with a reason) and
# runs the programs unpacked from the package. Nothing is installed into the system.
#   PackageTest.sh BUILD-FOLDER VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
packages=("$work"/*.deb)
[ ${#packages[@]} -eq 2 ] || { echo "FAILED: ${#packages[@]} packages, not 2" >&2; exit 1; }

# The README's list of warnings that stay, each with its reason.
allowed='pkg-config-unavailable-for-cross-compilation'
tags=$(lintian --tag-display-limit 0 "${packages[@]}" 2>/dev/null | grep -E '^[EW]: ' || true)
unexpected=$(grep -Ev ": ($allowed)( |$)" <<<"$tags" || true)
if [ -n "$unexpected" ]; then
  echo "FAILED: lintian says" >&2
  echo "$unexpected" >&2
  exit 1
fi

# The distribution's hardening, as lintian checks it in every program and library of the
# packages: its pedantic and informational tags included.
hardening=$(lintian --pedantic -I --tag-display-limit 0 "${packages[@]}" 2>/dev/null | grep -E ': hardening-' || true)
if [ -n "$hardening" ]; then
  echo "FAILED: not hardened:" >&2
  echo "$hardening" >&2
  exit 1
fi

dpkg-deb -x "$work"/tovrim_*.deb "$work/root"
for program in tovrim-cli Tovrim tovrim-workbench; do
  got=$("$work/root/usr/bin/$program" --version)
  [ "$got" = "$program $version" ] || { echo "FAILED: $program --version said '$got'" >&2; exit 1; }
done
# tovrim-cli finds the program that runs fixed-point networks where the package puts it.
"$work/root/usr/bin/tovrim-cli" create 2 3 1 --seed 1 -o "$work/net.net"
"$work/root/usr/bin/tovrim-cli" make-data "$work/sums.data"
"$work/root/usr/bin/tovrim-cli" test "$work/net.net" "$work/sums.data" --fixed >"$work/fixed.txt" ||
  { echo "FAILED: test --fixed from the package" >&2; exit 1; }
# A man page for the program and each of its commands (as its help lists them), in English and
# in Japanese; the README and the manual beside it.
commands=$(LANGUAGE=en "$work/root/usr/bin/tovrim-cli" --help | sed -n '/^Subcommands:/,$p' |
  sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p')
[ -n "$commands" ] || { echo "FAILED: no commands in tovrim-cli --help" >&2; exit 1; }
for page in tovrim-cli $(printf 'tovrim-cli-%s ' $commands); do
  for folder in man1 ja/man1; do
    [ -s "$work/root/usr/share/man/$folder/$page.1.gz" ] ||
      { echo "FAILED: the package has no share/man/$folder/$page.1.gz" >&2; exit 1; }
  done
done
for document in README.md docs/manual.md; do
  [ -s "$work/root/usr/share/doc/tovrim/$document" ] ||
    { echo "FAILED: the package has no share/doc/tovrim/$document" >&2; exit 1; }
done
# The wrapper's translation, for other programs that use it.
[ -s "$work/root/usr/share/tovrim/translations/tovrim_en.qm" ] ||
  { echo "FAILED: the package has no share/tovrim/translations/tovrim_en.qm" >&2; exit 1; }
echo "packages: $(cd "$work" && echo *.deb); lintian: ${tags:-nothing}"
