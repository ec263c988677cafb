#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it: lintian finds no error, the contents are the
# installed layout under /usr with nothing of the build machine's paths in them, the binary is
# stripped, the dependencies were worked out, and the changelog matches the package version.
# With CI=true or MARLIX_TEST_DEB_INSTALL=1 (and root or sudo) it also installs the package with
# apt-get, runs the install test against /usr, and purges it again; a marlix package that was
# installed before is left alone.
# Needs: a built marlix, cpack, dpkg-deb, lintian, readelf. Writes only below a temporary folder.
# Usage: tests/scripts/deb_test.sh BUILD_DIR   (from the repository root)
set -euo pipefail

build=$(readlink -f "${1:?usage: deb_test.sh BUILD_DIR}")
src=$(pwd)
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$src" -B "$build" >/dev/null
fi
if ! cmake --build "$build" --target marlix >/dev/null 2>&1 || [ ! -x "$build/marlix" ]; then
    echo "SKIPPED: no marlix binary in $build yet"
    exit 77
fi
for tool in cpack dpkg-deb lintian readelf; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (tools/install-deps --test installs it)"
        exit 77
    fi
done

tmp=$(mktemp -d)
purge=0
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo -n)
cleanup() {
    if [ "$purge" -eq 1 ]; then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq marlix >/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

(cd "$build" && cpack -G DEB -B "$tmp/out") >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log"
    fail "cpack -G DEB"
}
debs=("$tmp"/out/marlix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no marlix_*.deb: $(ls "$tmp/out")"
deb=${debs[0]}

lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 || {
    cat "$tmp/lintian.log"
    fail "lintian reports errors"
}

version=$(sed -n 's/^project(marlix VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$(dpkg-deb -f "$deb" Package)" = marlix ] || fail "package name is not marlix"
pkg_version=$(dpkg-deb -f "$deb" Version)
[ "${pkg_version%-*}" = "$version" ] || fail "package version $pkg_version is not $version-N"
dpkg-deb -f "$deb" Depends | grep -q 'libgtkmm-2.4' || fail "Depends lacks gtkmm: $(dpkg-deb -f "$deb" Depends)"
# python3 runs only the optional font tool.
! dpkg-deb -f "$deb" Depends | grep -qw python3 || fail "Depends has python3: $(dpkg-deb -f "$deb" Depends)"
[ "$(dpkg-deb -f "$deb" Recommends)" = python3 ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
[ "$(dpkg-deb -f "$deb" Suggests)" = openarena ] || fail "Suggests: $(dpkg-deb -f "$deb" Suggests)"

dpkg-deb -x "$deb" "$tmp/root"
for f in usr/bin/marlix usr/lib/marlix/marlix usr/share/applications/io.github.marlix.Marlix.desktop \
    usr/share/metainfo/io.github.marlix.Marlix.metainfo.xml usr/share/man/man1/marlix.1.gz \
    usr/share/doc/marlix/copyright usr/share/doc/marlix/changelog.Debian.gz \
    usr/share/icons/hicolor/16x16/apps/marlix.png usr/share/icons/hicolor/48x48/apps/marlix.png \
    usr/share/icons/hicolor/scalable/apps/marlix.svg; do
    [ -f "$tmp/root/$f" ] || fail "$f is not in the package"
done
glyphs=$(find "$tmp/root/usr/share/marlix/chars" -name '*.png' | wc -l)
[ "$glyphs" -eq 128 ] || fail "$glyphs glyph images in the package, want 128"
outside=$(cd "$tmp/root" && find . -mindepth 1 ! -path './usr' ! -path './usr/*')
[ -z "$outside" ] || fail "files outside /usr: $outside"
local_files=$(cd "$tmp/root" && find . -path './usr/local*')
[ -z "$local_files" ] || fail "files under /usr/local: $local_files"

desktop="$tmp/root/usr/share/applications/io.github.marlix.Marlix.desktop"
grep -qx 'Exec=/usr/bin/marlix' "$desktop" || fail "menu entry: $(grep '^Exec=' "$desktop")"
grep -qx 'Path=/usr/share/marlix' "$desktop" || fail "menu entry: $(grep '^Path=' "$desktop")"
if grep -rlF -e "$build" -e "$tmp" "$tmp/root/usr/share" "$tmp/root/usr/bin" >"$tmp/leaks"; then
    fail "build paths inside: $(cat "$tmp/leaks")"
fi
readelf -S "$tmp/root/usr/lib/marlix/marlix" | grep -qE '\.symtab|\.debug_' &&
    fail "usr/lib/marlix/marlix is not stripped"
changelog_version=$(zcat "$tmp/root/usr/share/doc/marlix/changelog.Debian.gz" |
    sed -n '1s/^marlix (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$pkg_version" ] ||
    fail "changelog's newest entry is '$changelog_version', the package is $pkg_version"

if [ "${CI:-}" = true ] || [ "${MARLIX_TEST_DEB_INSTALL:-}" = 1 ]; then
    if dpkg-query -W -f='${Status}' marlix 2>/dev/null | grep -q 'install ok installed'; then
        echo "a marlix package is installed already: not installing over it"
    elif [ ${#sudo[@]} -gt 0 ] && ! sudo -n true 2>/dev/null; then
        echo "not root and no password-less sudo: the package is not installed"
    else
        purge=1
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$deb" >"$tmp/apt.log" 2>&1 || {
            cat "$tmp/apt.log"
            fail "apt-get install $deb"
        }
        MARLIX_INSTALLED_PREFIX=/usr "$src/tests/scripts/install_test.sh" "$build" ||
            fail "the installed package does not work"
    fi
fi
echo "deb test passed: $(basename "$deb")"
