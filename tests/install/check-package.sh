#!/usr/bin/env bash
# The Debian package as a player gets it: unpacked into a temporary root, it holds what the install
# rules name, declares its dependencies, carries valid desktop metadata and no folder of the build
# machine, and plays the game with its own binary and content while the build folder is moved away.
#   tests/install/check-package.sh BUILD_DIR SOURCE_DIR   (after make package; CI runs make package-test)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
deb=$(ls -t "$build"/vorn_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no vorn_*.deb in $build: run make package" >&2; exit 1; }

work=$(mktemp -d)
away="$build.away-$$"
restore() {
  [ -d "$away" ] && mv "$away" "$build"
  rm -rf "$work"
}
trap restore EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

cp "$deb" "$work/vorn.deb"
cp "$source/tests/content/ending1.play" "$work/"
root="$work/root"
dpkg -x "$work/vorn.deb" "$root"

echo "-- the package holds what the install rules name"
DESTDIR="$work/rules" cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/rules" && find . ! -type d | sed 's|^\.||' | LC_ALL=C sort) >"$work/rules.txt"
dpkg --contents "$work/vorn.deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\.||' | LC_ALL=C sort >"$work/deb.txt"
diff -u "$work/rules.txt" "$work/deb.txt" || fail "dpkg --contents differs from the install rules (- rules, + package)"
for f in /usr/bin/vorn /usr/share/applications/org.example.vorn.desktop /usr/share/metainfo/org.example.vorn.metainfo.xml \
         /usr/share/man/man6/vorn.6.gz /usr/share/doc/vorn/copyright /usr/share/vorn/scenes/startup.json \
         /usr/share/vorn/solve/room.json /usr/share/icons/hicolor/{48x48,72x72,96x96,192x192,512x512}/apps/org.example.vorn.png; do
  grep -qxF "$f" "$work/deb.txt" || fail "the package lacks $f"
done
for folder in pictures sounds art; do
  grep -q "^/usr/share/vorn/$folder/" "$work/deb.txt" || fail "the package has no /usr/share/vorn/$folder"
done
! grep -q '^/usr/share/vorn/fonts/' "$work/deb.txt" || fail "the package carries fonts; the system's are used"

echo "-- its dependencies"
depends=$(dpkg-deb -f "$work/vorn.deb" Depends)
echo "Depends: $depends"
for p in fonts-dejavu-core fonts-noto-cjk libsdl2-2.0-0 libc6; do
  echo "$depends" | grep -q "\b$p\b" || fail "Depends lacks $p"
done

echo "-- desktop entry and AppStream metadata"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.vorn.metainfo.xml"
desktop-file-validate "$root/usr/share/applications/org.example.vorn.desktop"

echo "-- no folder of the build machine in the binary"
for path in "$build" "$source"; do
  ! grep -qaF "$path" "$root/usr/bin/vorn" || fail "usr/bin/vorn names $path"
done

echo "-- played from the package alone, the build folder out of the way"
mv "$build" "$away"
mkdir -p "$work/home"
installed() {  # prefix command...
  local prefix="$1"
  shift
  (cd "$work" && env -i HOME="$work/home" PATH=/usr/bin:/bin SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$prefix/bin/vorn" "$@")
}
installed "$root/usr" --help | grep -qxF "content: $root/usr/share/vorn (from <the executable's folder>/../share/vorn)" \
  || fail "vorn --help does not find the package's content: $(installed "$root/usr" --help | tail -n 1)"
installed "$root/usr" lint
installed "$root/usr" script ending1.play
# The whole prefix moved elsewhere still finds its own content.
mkdir -p "$work/elsewhere"
mv "$root/usr" "$work/elsewhere/prefix"
installed "$work/elsewhere/prefix" --help | grep -qxF "content: $work/elsewhere/prefix/share/vorn (from <the executable's folder>/../share/vorn)" \
  || fail "a moved prefix does not find its content"
installed "$work/elsewhere/prefix" lint
echo "check-package: the package installs and plays"
