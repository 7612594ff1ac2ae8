#!/usr/bin/env bash
# The Debian packages on the machine itself: builds them (the preset deb), has lintian judge them
# where it is installed, installs them with dpkg into /usr, runs the installed program on the
# sample page, builds the outside programs of tests/install against the installed library with
# find_package and with pkg-config and no paths given, then purges the packages and checks that
# nothing of theirs is left. It changes the real /usr, so it runs only as root, and only when no
# package or file of these names is there already; the packages are purged on every way out.
#
#     debian_package.sh [SOURCE_DIR]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source_dir=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)
build_dir=$source_dir/build-presets/deb

skip() {
  echo "debian package: skipped: $*"
  exit 0
}
[ "$(id -u)" -eq 0 ] || skip "installing into /usr needs root"
command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps (dpkg-dev) is missing"
# A signal ends the script through its exit, which purges.
trap 'exit 1' INT TERM HUP

cd "$source_dir" || exit 1
cmake --workflow --preset deb >"$work/build.log" 2>&1 || {
  cat "$work/build.log"
  echo "FAIL: cmake --workflow --preset deb"
  exit 1
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
arch=$(dpkg --print-architecture)
packages=(odkaz "libodkaz${version%%.*}" libodkaz-dev)
# Nothing of the packages may be on the machine before: no package of their names, no file at
# their paths (dpkg would take it over, and the purge would remove it).
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qv '^not-installed$'; then
    skip "the package $package is installed already"
  fi
done
debs=()
for package in "${packages[@]}"; do
  debs+=("$build_dir/${package}_${version}_${arch}.deb")
  [ -f "${debs[-1]}" ] || {
    echo "FAIL: no ${debs[-1]}"
    exit 1
  }
done

# Lintian's errors fail the check; its warnings are shown.
if command -v lintian >/dev/null; then
  lintian --pedantic "${debs[@]}" >"$work/lintian.txt" 2>&1
  grep -E '^[EW]: ' "$work/lintian.txt"
  if grep -q '^E: ' "$work/lintian.txt"; then fail "lintian finds errors"; fi
else
  echo "debian package: lintian is not installed, the packages go unjudged"
fi

for deb in "${debs[@]}"; do dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||'; done | sort -u >"$work/paths"
while read -r path; do
  [ -n "$path" ] || continue
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    echo "$path" >>"$work/folders_before"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    skip "$path is there already"
  fi
done <"$work/paths"

purge() { dpkg --purge "${packages[@]}" >>"$work/purge.log" 2>&1; }
on_exit purge
dpkg -i "${debs[@]}" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  echo "FAIL: dpkg -i"
  exit 1
}
for package in "${packages[@]}"; do
  dpkg -L "$package" >>"$work/installed" 2>/dev/null || fail "dpkg -L $package: not installed"
done
while read -r path; do
  [ -z "$path" ] || grep -qxF "$path" "$work/installed" || fail "dpkg -L does not list $path"
done <"$work/paths"

# The files where Debian wants them.
multiarch=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for path in /usr/bin/odkaz /usr/share/man/man1/odkaz.1.gz /usr/share/bash-completion/completions/odkaz \
  "$multiarch/libodkaz.so.$version" "$multiarch/libodkaz.so.${version%%.*}" "$multiarch/libodkaz.so" \
  "$multiarch/libodkaz_core.a" "$multiarch/pkgconfig/odkaz.pc" "$multiarch/cmake/odkaz/odkazConfig.cmake" \
  /usr/include/odkaz/odkaz.hpp /usr/include/odkaz/odkaz.h; do
  [ -e "$path" ] || fail "not installed: $path"
done
for package in "${packages[@]}"; do
  copyright=/usr/share/doc/$package/copyright
  head -1 "$copyright" 2>/dev/null | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "$copyright is not in Debian's copyright format"
  grep -q '^License: Expat$' "$copyright" 2>/dev/null || fail "$copyright names no Expat licence"
  zcat "/usr/share/doc/$package/changelog.gz" 2>/dev/null | head -1 | grep -q "^odkaz ($version) " ||
    fail "/usr/share/doc/$package/changelog.gz has no entry for $version"
done
dpkg-query -W -f='${Depends}' odkaz | grep -q 'libncursesw6' || fail "odkaz does not depend on ncursesw: $(dpkg-query -W -f='${Depends}' odkaz)"

# The installed program: its version, the sample page, the man page.
[ "$(command -v odkaz)" = /usr/bin/odkaz ] || fail "odkaz on the PATH is $(command -v odkaz)"
/usr/bin/odkaz --version | grep -qF "$version" || fail "odkaz --version: $(/usr/bin/odkaz --version)"
/usr/bin/odkaz -q -o - examples/ukazka.htm >"$work/ukazka.cli" || fail "odkaz -o - examples/ukazka.htm"
printf '\r\r' | /usr/bin/odkaz examples/ukazka.htm "$work/ukazka.htm" >/dev/null || fail "odkaz in scripted mode"
grep -q '<A HREF="GN.HTM#1:1">Gn 1,1</A>' "$work/ukazka.htm" || fail "the sample page has no link to Gn 1,1"
cmp -s "$work/ukazka.htm" "$work/ukazka.cli" || fail "the command line and the scripted mode differ on the sample"
[ "$(man -w odkaz 2>/dev/null)" = /usr/share/man/man1/odkaz.1.gz ] || fail "man -w odkaz: $(man -w odkaz 2>&1)"

# The outside programs against the installed library, with no path given: CMake finds the package,
# pkg-config its file, the loader the shared library.
printf '<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>\r\n' >"$work/worked.htm"
printf '\r\r' | /usr/bin/odkaz "$work/worked.htm" "$work/worked.odkaz" >/dev/null || fail "odkaz on the worked example"
if ! { cmake -S tests/install -B "$work/outside" && cmake --build "$work/outside"; } >"$work/outside.log" 2>&1; then
  fail "tests/install does not build against the installed packages: $(cat "$work/outside.log")"
fi
read -ra shared_flags <<<"$(pkg-config --cflags --libs odkaz)"
read -ra static_flags <<<"$(pkg-config --cflags --libs odkaz-static)"
[ "${shared_flags[*]}" = -lodkaz ] || fail "pkg-config odkaz names folders of the system: ${shared_flags[*]}"
# pc_build NAME COMPILER SOURCE FLAGS...: builds SOURCE into the work folder.
pc_build() {
  "$2" "$3" "${@:4}" -o "$work/$1" 2>"$work/$1.log" || fail "$1 does not build with pkg-config: $(cat "$work/$1.log")"
}
pc_build pc_shared c++ tests/install/main.cpp -std=c++20 "${shared_flags[@]}"
pc_build pc_c cc tests/install/main.c -std=c99 "${shared_flags[@]}"
pc_build pc_static c++ tests/install/main.cpp -std=c++20 "${static_flags[@]}"
for program in "$work/outside/odkaz_install_check" "$work/outside/odkaz_install_check_shared" \
  "$work/outside/odkaz_c_check" "$work/pc_shared" "$work/pc_c" "$work/pc_static"; do
  [ -x "$program" ] || continue
  name=${program#"$work/"}
  case $name in
    outside/odkaz_install_check | pc_static) ;;
    # /lib is /usr/lib where /usr is merged.
    *) ldd "$program" | grep -Eq "libodkaz\.so\.${version%%.*} => (/usr)?${multiarch#/usr}/libodkaz\.so\.${version%%.*} " ||
      fail "$name does not load $multiarch/libodkaz.so.${version%%.*}: $(ldd "$program" | grep odkaz)" ;;
  esac
  "$program" "$work/worked.htm" "$work/worked.lib" >/dev/null || fail "$name on the worked example"
  cmp -s "$work/worked.lib" "$work/worked.odkaz" || fail "$name converts otherwise than the program"
done

# The purge leaves nothing: no package, no file, no folder that was not there before.
purge || fail "dpkg --purge: $(cat "$work/purge.log")"
for package in "${packages[@]}"; do
  if dpkg -L "$package" >/dev/null 2>&1; then fail "$package is still known to dpkg after the purge"; fi
done
touch "$work/folders_before"
while read -r path; do
  [ -n "$path" ] || continue
  if { [ -e "$path" ] || [ -L "$path" ]; } && ! grep -qxF "$path" "$work/folders_before"; then
    fail "left after the purge: $path"
  fi
done <"$work/paths"

passed "debian package: $(basename -a "${debs[@]}" | tr '\n' ' ')installed, used and purged"
