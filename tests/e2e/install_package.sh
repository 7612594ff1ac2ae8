#!/usr/bin/env bash
# `cmake --install` into a fresh prefix, then an outside program (tests/install) built against it
# with find_package and with pkg-config: it must convert as the installed program does, list the
# anchors, and link no curses library. The installed man page must render.
#
#     install_package.sh BUILD_DIR SOURCE_DIR CXX GENERATOR [EXTRA_FLAGS]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build_dir=$1
source_dir=$2
cxx=$3
generator=$4
extra_flags=${5:-}
prefix=$work/prefix

cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
}
for f in bin/odkaz include/odkaz/odkaz.hpp include/odkaz/config.hpp share/man/man1/odkaz.1 share/bash-completion/completions/odkaz share/doc/odkaz/LICENSE; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
pc=$(find "$prefix" -name odkaz.pc)
config=$(find "$prefix" -name odkazConfig.cmake)
[ -n "$pc" ] || fail "odkaz.pc not installed"
grep -qx 'License: MIT' "$pc" || fail "odkaz.pc names no licence"
[ -n "$config" ] || fail "odkazConfig.cmake not installed"
[ -n "$(find "$prefix" -name libodkaz_core.a)" ] || fail "libodkaz_core.a not installed"

# The outside project, built by CMake with find_package(odkaz).
cmake -S "$source_dir/tests/install" -B "$work/outside" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$extra_flags" -DCMAKE_EXE_LINKER_FLAGS="$extra_flags" \
  >"$work/outside.log" 2>&1 && cmake --build "$work/outside" >>"$work/outside.log" 2>&1 || {
  cat "$work/outside.log"
  echo "FAIL: the outside project does not build against the installed package"
  exit 1
}
by_cmake=$work/outside/odkaz_install_check

# The same program built with the compiler and pkg-config alone.
by_pkg_config=$work/odkaz_install_check_pc
# shellcheck disable=SC2046,SC2086
PKG_CONFIG_PATH=$(dirname "$pc") "$cxx" -std=c++20 $extra_flags "$source_dir/tests/install/main.cpp" \
  $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs odkaz) -o "$by_pkg_config" 2>"$work/pc.log" || {
  cat "$work/pc.log"
  fail "the outside program does not build with pkg-config"
}

for program in "$by_cmake" "$by_pkg_config"; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  if readelf -d "$program" | grep NEEDED | grep -Eiq 'curses|tinfo'; then
    fail "$name needs a curses library: $(readelf -d "$program" | grep NEEDED)"
  fi
  if ldd "$program" | grep -Eiq 'curses|tinfo'; then fail "$name loads a curses library"; fi

  # The worked example: the program's bytes for both answers, and its five anchors.
  printf '<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>\r\n' >"$work/worked.htm"
  "$program" "$work/worked.htm" "$work/worked.lib" >"$work/worked.list" || fail "$name on the worked example"
  printf '\r\r' | "$prefix/bin/odkaz" "$work/worked.htm" "$work/worked.odkaz" >/dev/null || fail "odkaz on the worked example"
  cmp -s "$work/worked.lib" "$work/worked.odkaz" || fail "$name: convert differs from the program: $(cat "$work/worked.lib")"
  [ "$(wc -c <"$work/worked.lib")" -eq 164 ] || fail "$name: the worked example is not 164 bytes"
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
    7 6 Gn 1 2 'GN.HTM#1:2' \
    14 1 Gn 1 5 'GN.HTM#1:5' \
    16 1 Gn 1 7 'GN.HTM#1:7' \
    19 4 Mt 5 0 'MT.HTM#5' \
    26 7 1K 13 4 '1K.HTM#13:4' >"$work/worked.expected"
  diff "$work/worked.expected" "$work/worked.list" >"$work/diff" || fail "$name: citations of the worked example: $(cat "$work/diff")"

  # The sample page for both answers: the same bytes as the program, and every listed citation
  # stands in the output as an anchor around the input's bytes at its place.
  for answer in relative absolute; do
    keys='\r\r'
    args=()
    if [ $answer = absolute ]; then
      keys='\033[B\r\r'
      args=(absolute)
    fi
    "$program" "$source_dir/examples/ukazka.htm" "$work/sample.lib" "${args[@]}" >"$work/sample.list" ||
      fail "$name on the sample ($answer)"
    printf "$keys" | "$prefix/bin/odkaz" "$source_dir/examples/ukazka.htm" "$work/sample.odkaz" >/dev/null ||
      fail "odkaz on the sample ($answer)"
    cmp -s "$work/sample.lib" "$work/sample.odkaz" || fail "$name: convert differs from the program on the sample ($answer)"
    python3 - "$source_dir/examples/ukazka.htm" "$work/sample.lib" "$work/sample.list" <<'EOF' || fail "$name: sample citations ($answer)"
import sys
page = open(sys.argv[1], "rb").read()
output = open(sys.argv[2], "rb").read()
lines = open(sys.argv[3], "rb").read().splitlines()
assert len(lines) == output.count(b"</A>") - page.count(b"</A>") >= 20, len(lines)
at = 0
for line in lines:
    offset, length, book, chapter, verse, href = line.split(b"\t")
    offset, length = int(offset), int(length)
    assert offset >= at, line
    anchor = b'<A HREF="' + href + b'">' + page[offset:offset + length] + b"</A>"
    assert anchor in output, line
    assert book and int(chapter) >= 0 and int(verse) >= 0, line
    at = offset + length
EOF
  done
done

# The man page renders, without warnings from groff.
man_page=$prefix/share/man/man1/odkaz.1
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man_page" >"$work/man.txt" 2>"$work/man.err" || fail "man -l failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man -l: $(cat "$work/man.err")"
for section in NAME SYNOPSIS DESCRIPTION 'COMMAND LINE' KEYS 'EXIT STATUS' DIAGNOSTICS COPYRIGHT; do
  grep -q "^$section" "$work/man.txt" || fail "man page has no $section"
done
grep -q 'Chyba pri zapisu do souboru.' "$work/man.txt" || fail "man page lacks the messages"
groff -man -Tutf8 -ww -z "$man_page" 2>"$work/groff.err"
[ ! -s "$work/groff.err" ] || fail "groff warns: $(cat "$work/groff.err")"

passed "install package: all checks passed"
