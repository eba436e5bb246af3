#!/usr/bin/env bash
# Checks the package that scripts/package.sh built: lintian finds no error, the desktop entry and
# the metadata are valid, and the program unpacked into a temporary root says its version and
# makes a new database folder from the shared templates it finds beside itself.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${DRIVANA_PACKAGE_BUILD:-build-pkg}
deb=$(ls "$out"/drivana_*_amd64.deb)

lintian --fail-on error "$deb"

# What no tool can read from the program must be named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6sql6-sqlite libqt6gui6 libpq5 qt6-translations-l10n; do
  if [[ "$depends" != *"$needed"* ]]; then
    echo "The package does not depend on $needed: $depends" >&2
    exit 1
  fi
done

root=$(mktemp -d /tmp/drivana-package.XXXXXX)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

export QT_QPA_PLATFORM=offscreen
version=$("$root"/usr/bin/drivana --version)
expected="Drivana $(sed -n 's/^project(Drivana VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt |
  awk -F. '{ printf "%02d.%02d.%02d", $1, $2, $3 }')"
if [ "$version" != "$expected" ]; then
  echo "drivana --version said \"$version\", expected \"$expected\"" >&2
  exit 1
fi
"$root"/usr/bin/drivana --init-database "$root/biuro/Baza"
test -s "$root/biuro/Baza/drivana.db"
for template in "$root"/usr/share/drivana/szablony/*.rtf; do
  cmp "$template" "$root/biuro/Baza/$(basename "$template")"
done
test -f "$root"/usr/share/drivana/Pomoc/index.html
echo "The package $deb passed its checks."
