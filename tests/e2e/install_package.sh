#!/usr/bin/env bash
# `cmake --install` into a fresh prefix, then outside programs (tests/install, in C++ and C) built
# against it with find_package and with pkg-config, on the static and on the shared library, and
# the README's Python example through ctypes: each must convert as the installed program does,
# list the anchors, and link no curses library. The shared library exports only the public calls;
# the examples of the README's library section and of the public headers build and run as written.
# The installed man page must render.
#
#     install_package.sh BUILD_DIR SOURCE_DIR CXX GENERATOR [EXTRA_FLAGS]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build_dir=$1
source_dir=$2
cxx=$3
generator=$4
extra_flags=${5:-}
prefix=$work/prefix
# The C compiler of the same family: clang++-14 gives clang-14, g++ gcc, c++ cc.
cc=$(echo "$cxx" | sed 's/clang++/clang/; s/g++/gcc/; s/c++$/cc/')
examples=$source_dir/tests/e2e/examples.py
readme_section="## Using the library"

cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
}
for f in bin/odkaz include/odkaz/odkaz.hpp include/odkaz/odkaz.h include/odkaz/export.h include/odkaz/config.hpp \
  share/man/man1/odkaz.1 share/bash-completion/completions/odkaz share/doc/odkaz/LICENSE; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
pc=$(find "$prefix" -name odkaz.pc)
config=$(find "$prefix" -name odkazConfig.cmake)
[ -n "$pc" ] || fail "odkaz.pc not installed"
grep -qx 'License: MIT' "$pc" || fail "odkaz.pc names no licence"
[ -n "$config" ] || fail "odkazConfig.cmake not installed"
[ -n "$(find "$prefix" -name libodkaz_core.a)" ] || fail "libodkaz_core.a not installed"
[ -n "$(find "$prefix" -name odkaz-static.pc)" ] || fail "odkaz-static.pc not installed"
pkg() { PKG_CONFIG_PATH=$(dirname "$pc") pkg-config "$@"; }
libdir=$(pkg --variable=libdir odkaz)
version=$(pkg --modversion odkaz)

# The shared library: its SONAME from the major version, the usual links, and nothing exported
# but the calls of the public headers.
shared=$libdir/libodkaz.so.$version
{ [ -f "$shared" ] && [ ! -L "$shared" ]; } || fail "not installed: $shared"
[ "$(readlink "$libdir/libodkaz.so.${version%%.*}")" = "libodkaz.so.$version" ] || fail "libodkaz.so.${version%%.*} is no link to libodkaz.so.$version"
[ "$(readlink "$libdir/libodkaz.so")" = "libodkaz.so.${version%%.*}" ] || fail "libodkaz.so is no link to libodkaz.so.${version%%.*}"
readelf -d "$shared" | grep -q "SONAME.*\[libodkaz\.so\.${version%%.*}\]" || fail "SONAME: $(readelf -d "$shared" | grep SONAME)"
nm -D --defined-only "$shared" | awk '{ print $NF }' | c++filt >"$work/exported"
grep -Ev '^(odkaz_[a-z_]+|odkaz::[a-z_]+(::[~a-z_]+)?(\[abi:cxx11\])?\(.*\)|(typeinfo|typeinfo name|vtable) for odkaz::[a-z_]+)@@ODKAZ_1$|^ODKAZ_1$' "$work/exported" >"$work/stray" &&
  fail "the shared library exports more than the public calls: $(head -5 "$work/stray")"
for symbol in odkaz_options_init odkaz_convert odkaz_find_citations odkaz_free odkaz_version 'odkaz::convert' 'odkaz::find_citations' 'odkaz::unlink' 'typeinfo for odkaz::charset_error'; do
  grep -q "^${symbol}[(@\\[]" "$work/exported" || fail "the shared library does not export $symbol"
done
if readelf -d "$shared" | grep NEEDED | grep -Eiq 'curses|tinfo'; then fail "libodkaz.so needs a curses library"; fi

# The outside project, built by CMake with find_package(odkaz).
# build_outside NAME SOURCE_DIR: configures and builds a CMake project against the prefix.
build_outside() {
  cmake -S "$2" -B "$work/$1" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$extra_flags" -DCMAKE_C_FLAGS="$extra_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$extra_flags" >"$work/$1.log" 2>&1 && cmake --build "$work/$1" >>"$work/$1.log" 2>&1 || {
    cat "$work/$1.log"
    echo "FAIL: $2 does not build against the installed package"
    exit 1
  }
}
build_outside outside "$source_dir/tests/install"

# The same programs built with the compiler and pkg-config alone: C++ on the static library
# (odkaz-static) and on the shared one (odkaz), C on the shared one.
# pc_build NAME COMPILER SOURCE PACKAGE [FLAGS]...
pc_build() {
  local name=$1 compiler=$2 source=$3 package=$4
  shift 4
  # shellcheck disable=SC2046,SC2086
  "$compiler" $extra_flags "$@" "$source" $(pkg --cflags --libs "$package") -Wl,-rpath,"$libdir" -o "$work/$name" \
    2>"$work/$name.log" || fail "$name does not build with pkg-config $package: $(cat "$work/$name.log")"
}
pc_build odkaz_install_check_pc "$cxx" "$source_dir/tests/install/main.cpp" odkaz-static -std=c++20
pc_build odkaz_install_check_pc_shared "$cxx" "$source_dir/tests/install/main.cpp" odkaz -std=c++20
pc_build odkaz_c_check_pc "$cc" "$source_dir/tests/install/main.c" odkaz -std=c99 -Wall -Wextra -Wpedantic -Werror

# A program that loads a sanitized library needs the sanitizer's runtime loaded first, and the
# C++ runtime with it, whose exceptions the sanitizer looks for at its start; Python's own
# allocations are no leaks of ours.
python_env=(env "LD_LIBRARY_PATH=$libdir" "PYTHONPATH=$work")
if [[ $extra_flags == *sanitize=address* ]]; then
  python_env+=("LD_PRELOAD=$("$cxx" -print-file-name=libasan.so) libstdc++.so.6" "ASAN_OPTIONS=detect_leaks=0")
fi
# The README's Python example, as it is written there, behind the programs' command line.
python3 "$examples" readme "$source_dir/README.md" "$readme_section" python >"$work/odkaz_links.py" || fail "no Python example"
printf '#!/usr/bin/env bash\nexec %s python3 %q "$@"\n' "$(printf '%q ' "${python_env[@]}")" "$work/odkaz_links.py" >"$work/odkaz_links"
chmod +x "$work/odkaz_links"

for program in "$work/outside/odkaz_install_check" "$work/outside/odkaz_install_check_shared" "$work/outside/odkaz_c_check" \
  "$work/odkaz_install_check_pc" "$work/odkaz_install_check_pc_shared" "$work/odkaz_c_check_pc" "$work/odkaz_links"; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  if [ "$name" != odkaz_links ]; then
    if readelf -d "$program" | grep NEEDED | grep -Eiq 'curses|tinfo'; then
      fail "$name needs a curses library: $(readelf -d "$program" | grep NEEDED)"
    fi
    if ldd "$program" | grep -Eiq 'curses|tinfo'; then fail "$name loads a curses library"; fi
    case $name in
      odkaz_install_check | odkaz_install_check_pc) linked_to="the static library" ;;
      *) linked_to="libodkaz.so.${version%%.*}" ;;
    esac
    if readelf -d "$program" | grep -q 'NEEDED.*\[libodkaz\.so'; then needs="libodkaz.so.${version%%.*}"; else needs="the static library"; fi
    [ "$needs" = "$linked_to" ] || fail "$name links $needs, not $linked_to"
  fi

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

# The Python example's errors: a bad option is a ValueError with the library's message.
"${python_env[@]}" python3 -c '
import odkaz_links
try:
    odkaz_links.convert(b"Mt 5", url=b"{osis}[.{chapter}")
except ValueError as e:
    print(e)
else:
    raise SystemExit("no ValueError")' >"$work/python.err" 2>&1 || fail "the Python example on a bad template: $(cat "$work/python.err")"
grep -q . "$work/python.err" || fail "the Python example's ValueError has no message"

# The README's books file: the program reads it with --books-file, the library as book_forms.
python3 "$examples" readme "$source_dir/README.md" "### Other ways of writing the books" "" >"$work/slovak.tsv" ||
  fail "no books file in the README"
printf '<P>Jn 3,16; 1 Jn 1,9; Skutky apoštolov 2,1</P>\n' >"$work/slovak.htm"
"$prefix/bin/odkaz" -q --books-file="$work/slovak.tsv" -l "$work/slovak.htm" | cut -f4,9 >"$work/slovak.list" ||
  fail "odkaz --books-file on the README's books file"
printf 'Jn 3,16\tJohn\n1 Jn 1,9\t1John\nSkutky apoštolov 2,1\tActs\n' >"$work/slovak.expected"
diff "$work/slovak.expected" "$work/slovak.list" >"$work/diff" || fail "the README's books file: $(cat "$work/diff")"
"${python_env[@]}" python3 -c '
import sys, odkaz_links
forms = open(sys.argv[1], "rb").read()
page = open(sys.argv[2], "rb").read()
print("\n".join(c[6].decode() for c in odkaz_links.find_citations(page, book_forms=forms)))' \
  "$work/slovak.tsv" "$work/slovak.htm" >"$work/slovak.osis" 2>&1 || fail "the library on the README's books file: $(cat "$work/slovak.osis")"
[ "$(tr '\n' ' ' <"$work/slovak.osis")" = "John 1John Acts " ] || fail "the library on the README's books file: $(cat "$work/slovak.osis")"

# The README's CMake, C++ and C examples as one outside project.
mkdir -p "$work/readme"
{
  echo 'cmake_minimum_required(VERSION 3.20)'
  echo 'project(readme_examples LANGUAGES C CXX)'
  python3 "$examples" readme "$source_dir/README.md" "$readme_section" cmake
} >"$work/readme/CMakeLists.txt"
python3 "$examples" readme "$source_dir/README.md" "$readme_section" cpp >"$work/readme/app.cpp"
python3 "$examples" readme "$source_dir/README.md" "$readme_section" c >"$work/readme/app.c"
build_outside readme_build "$work/readme"
"$work/readme_build/app" <"$work/worked.htm" >"$work/app.out" 2>"$work/app.err" || fail "the README's app failed"
cmp -s "$work/app.out" "$work/worked.odkaz" || fail "the README's app: $(cat "$work/app.out")"
"$work/outside/odkaz_install_check" "$work/worked.htm" "$work/worked.abs" absolute |
  awk -F'\t' '{ print $1 "+" $2 " " $3 " " $4 ":" $5 " " $6 }' >"$work/app.expected"
diff "$work/app.expected" "$work/app.err" >"$work/diff" || fail "the README's app lists: $(cat "$work/diff")"
template='https://example.cz/{osis}[/{chapter}][#v{verse}]'
"$work/readme_build/app_c" "$template" <"$work/worked.htm" >"$work/app_c.out" || fail "the README's app_c failed"
env -u ODKAZ_HOST "$prefix/bin/odkaz" -q --url="$template" - <"$work/worked.htm" >"$work/app_c.expected"
cmp -s "$work/app_c.out" "$work/app_c.expected" || fail "the README's app_c: $(cat "$work/app_c.out")"
grep -q 'https://example.cz/1Cor/13#v4' "$work/app_c.out" || fail "the README's app_c used no template: $(cat "$work/app_c.out")"
if "$work/readme_build/app_c" 'x{chapter' <"$work/worked.htm" >/dev/null 2>"$work/app_c.err"; then
  fail "the README's app_c took a bad template"
fi
grep -q '^app_c: .' "$work/app_c.err" || fail "the README's app_c on a bad template: $(cat "$work/app_c.err")"

# The examples at the top of the public headers, inside a main that gives them the worked example.
header_parts() { python3 "$examples" header "$prefix/include/odkaz/$1" >"$work/$1.example" || fail "no example in $1"; }
header_parts odkaz.hpp
{
  printf '#include <iostream>\n#include <string>\n'
  sed '/^\/\/BODY$/,$d' "$work/odkaz.hpp.example"
  printf 'int main()\n{\n    const std::string html = "<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>";\n'
  sed '1,/^\/\/BODY$/d' "$work/odkaz.hpp.example"
  printf '}\n'
} >"$work/header_example.cpp"
pc_build header_example_cpp "$cxx" "$work/header_example.cpp" odkaz -std=c++17 -Wall -Wextra -Wpedantic -Werror
"$work/header_example_cpp" >"$work/header_example_cpp.out" || fail "the example of odkaz.hpp fails"
printf '7 GN.HTM#1:2\n14 GN.HTM#1:5\n16 GN.HTM#1:7\n19 MT.HTM#5\n26 1K.HTM#13:4\n' >"$work/header_example_cpp.expected"
diff "$work/header_example_cpp.expected" "$work/header_example_cpp.out" >"$work/diff" || fail "the example of odkaz.hpp prints: $(cat "$work/diff")"
header_parts odkaz.h
{
  printf '#include <stdio.h>\n#include <string.h>\n'
  sed '/^\/\/BODY$/,$d' "$work/odkaz.h.example"
  printf 'int main(void)\n{\n    const char* page = "<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>";\n    size_t page_length = strlen(page);\n'
  sed '1,/^\/\/BODY$/d' "$work/odkaz.h.example"
  printf '    return 0;\n}\n'
} >"$work/header_example.c"
pc_build header_example_c "$cc" "$work/header_example.c" odkaz -std=c99 -Wall -Wextra -Wpedantic -Werror
"$work/header_example_c" >"$work/header_example_c.out" || fail "the example of odkaz.h fails"
{
  printf '<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>' | env -u ODKAZ_HOST "$prefix/bin/odkaz" -q -a -
  printf '7 Gen GN.HTM#1:2\n14 Gen GN.HTM#1:5\n16 Gen GN.HTM#1:7\n19 Matt MT.HTM#5\n26 1Cor 1K.HTM#13:4\n'
} >"$work/header_example_c.expected"
diff "$work/header_example_c.expected" "$work/header_example_c.out" >"$work/diff" || fail "the example of odkaz.h prints: $(cat "$work/diff")"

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
