#!/usr/bin/env bash
# The real binary in scripted mode: keys on stdin, screens on stdout. Conversions, every failure
# path with its message and exit status, and input that ends while a key is awaited.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
odkaz=$1
source_dir=$2

# run KEYS ARGS...: runs odkaz with KEYS on stdin; sets status, out (stdout), err (stderr).
run() {
  local keys=$1; shift
  printf "$keys" | "$odkaz" "$@" >"$work/stdout" 2>"$work/stderr"
  status=$?
  out=$(cat "$work/stdout")
  err=$(cat "$work/stderr")
}

# A conversion with relative links: Enter answers "Ne", Enter confirms the outcome.
printf '<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>\r\n' >"$work/in.htm"
run '\r\r' "$work/in.htm" "$work/out.htm"
[ "$status" -eq 0 ] || fail "conversion exit status $status"
expected='<P>Viz <A HREF="GN.HTM#1:2">Gn 1,2</A>-<A HREF="GN.HTM#1:5">5</A>.<A HREF="GN.HTM#1:7">7</A>; <A HREF="MT.HTM#5">Mt 5</A> a <A HREF="1K.HTM#13:4">1K 13,4</A>.</P>'
[ "$(head -c -2 "$work/out.htm")" = "$expected" ] || fail "converted output: $(cat "$work/out.htm")"
[ "$(wc -c <"$work/out.htm")" -eq 164 ] || fail "output is not 164 bytes"
grep -q 'Chcete vlozit do odkazu i cestu http?' <<<"$out" || fail "question not shown"
grep -q 'Vsechno probehlo v poradku.' <<<"$out" || fail "success message not shown"
grep -q 'Konec programu:' <<<"$out" || fail "closing screen not shown"

# Down and Enter answer "Ano": absolute links.
run '\033[B\r\r' "$work/in.htm" "$work/abs.htm"
grep -q '<A HREF="http://[^"]*/~mirtok/BIBLE/GN.HTM#1:2">Gn 1,2</A>' "$work/abs.htm" || fail "absolute link missing"

# The sample page converts, and removing the anchors gives it back.
run '\r\r' "$source_dir/examples/ukazka.htm" "$work/ukazka.htm"
[ "$status" -eq 0 ] || fail "sample page exit status $status"
[ "$(grep -o '<A HREF="[A-Z0-9]*\.HTM[^"]*">' "$work/ukazka.htm" | wc -l)" -ge 20 ] || fail "sample page has too few links"
sed -E 's#<A HREF="[A-Z0-9]+\.HTM[^"]*">##g; s#</A>##g' "$work/ukazka.htm" >"$work/stripped.htm"
sed -E 's#</A>##g' "$source_dir/examples/ukazka.htm" >"$work/sample-stripped.htm"
cmp -s "$work/stripped.htm" "$work/sample-stripped.htm" || fail "sample page changed outside its anchors"

# Every byte value, and more than 32,767 bytes, comes out unchanged.
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)) * 600)' >"$work/bytes.bin"
run '\r\r' "$work/bytes.bin" "$work/bytes.out"
cmp -s "$work/bytes.bin" "$work/bytes.out" || fail "byte values not copied unchanged"

# An empty input gives an empty output; the output may be the input itself.
: >"$work/empty.htm"
run '\r\r' "$work/empty.htm" "$work/empty.out"
[ -f "$work/empty.out" ] && [ ! -s "$work/empty.out" ] || fail "empty input"
cp "$work/in.htm" "$work/same.htm"
run '\r\r' "$work/same.htm" "$work/same.htm"
grep -q 'GN.HTM#1:2' "$work/same.htm" || fail "output equal to input"

# A missing input: its message, exit 1, no output file.
run '\r\r' "$work/missing.htm" "$work/never.htm"
[ "$status" -eq 1 ] || fail "missing input exit status $status"
grep -q 'Chyba pri otevreni souboru pro cteni.' <<<"$out" || fail "missing input message"
[ ! -e "$work/never.htm" ] || fail "output created for a missing input"

# A directory as input cannot be read.
mkdir "$work/adir"
run '\r\r' "$work/adir" "$work/never.htm"
[ "$status" -eq 1 ] || fail "directory input exit status $status"
grep -q 'Chyba pri' <<<"$out" || fail "directory input message"

# An output that cannot be created: its message, exit 1, nothing left behind.
mkdir "$work/locked"
chmod a-w "$work/locked"
if [ "$(id -u)" -ne 0 ]; then
  run '\r\r' "$work/in.htm" "$work/locked/out.htm"
  [ "$status" -eq 1 ] || fail "unwritable folder exit status $status"
  grep -q 'Chyba pri otevreni souboru pro zapis.' <<<"$out" || fail "unwritable folder message"
fi
run '\r\r' "$work/in.htm" "$work/nofolder/out.htm"
[ "$status" -eq 1 ] || fail "missing folder exit status $status"
grep -q 'Chyba pri otevreni souboru pro zapis.' <<<"$out" || fail "missing folder message"

# A write that fails: /dev/full reports the failure and stays a device.
run '\r\r' "$work/in.htm" /dev/full
[ "$status" -eq 1 ] || fail "/dev/full exit status $status"
grep -q 'Chyba pri zapisu do souboru.' <<<"$out" || fail "/dev/full message"
[ -c /dev/full ] || fail "/dev/full is no longer a device"

# An existing target keeps its permissions; a symbolic link is written through.
printf 'old' >"$work/kept.htm"
chmod 640 "$work/kept.htm"
run '\r\r' "$work/in.htm" "$work/kept.htm"
[ "$(stat -c %a "$work/kept.htm")" = 640 ] || fail "target permissions not kept"
printf 'old' >"$work/real.htm"
ln -s real.htm "$work/link.htm"
run '\r\r' "$work/in.htm" "$work/link.htm"
[ -L "$work/link.htm" ] && grep -q 'GN.HTM' "$work/real.htm" || fail "symbolic link not written through"
[ "$(leftovers "$work")" -eq 0 ] || fail "temporary files left behind"

# A target that is a pipe, a socket or a file opened by the shell, named as one of the program's
# descriptors, is written through that descriptor.
expected_bytes=$(od -An -c "$work/out.htm")
printf '\r\r' | "$odkaz" "$work/in.htm" /dev/fd/3 3>&1 >/dev/null | cat >"$work/piped.htm"
[ "$(od -An -c "$work/piped.htm")" = "$expected_bytes" ] || fail "/dev/fd/3 as a pipe: $(cat "$work/piped.htm")"
printf '\r\r' | "$odkaz" "$work/in.htm" /proc/self/fd/3 3>&1 >/dev/null | cat >"$work/piped.htm"
[ "$(od -An -c "$work/piped.htm")" = "$expected_bytes" ] || fail "/proc/self/fd/3 as a pipe"
printf 'first\n' >"$work/appended.htm"
printf '\r\r' | "$odkaz" "$work/in.htm" /dev/fd/3 3>>"$work/appended.htm" >/dev/null
[ "$(head -1 "$work/appended.htm")" = first ] && grep -q 'GN.HTM#1:2' "$work/appended.htm" ||
  fail "a file opened to append to is replaced: $(cat "$work/appended.htm")"
# The socket: one end of a socket pair as descriptor 3, the other read by perl.
perl -MSocket -MPOSIX -e '
  socketpair(my $ours, my $theirs, AF_UNIX, SOCK_STREAM, 0) or die "socketpair: $!";
  my $pid = fork // die "fork: $!";
  if ($pid == 0) {
    close $ours;
    POSIX::dup2(fileno($theirs), 3) or die "dup2: $!";
    open(STDOUT, ">", "/dev/null");
    exec "sh", "-c", "printf \"\\r\\r\" | \"\$0\" \"\$1\" /dev/fd/3", @ARGV;
  }
  close $theirs;
  local $/;
  print scalar <$ours>;
  waitpid $pid, 0;
  exit($? >> 8);' "$odkaz" "$work/in.htm" >"$work/socket.htm"
[ $? -eq 0 ] && [ "$(od -An -c "$work/socket.htm")" = "$expected_bytes" ] || fail "/dev/fd/3 as a socket: $(cat "$work/socket.htm")"

# The host of absolute addresses from the environment; one that cannot stand in an address is refused.
printf '\033[B\r\r' | ODKAZ_HOST=bible.test "$odkaz" "$work/in.htm" "$work/host.htm" >/dev/null
grep -q '<A HREF="http://bible.test/~mirtok/BIBLE/GN.HTM#1:2">' "$work/host.htm" || fail "ODKAZ_HOST not used: $(cat "$work/host.htm")"
printf '\r\r' | ODKAZ_HOST='a"b' "$odkaz" "$work/in.htm" "$work/never.htm" >"$work/stdout" 2>"$work/stderr"
[ $? -eq 2 ] && grep -q "ODKAZ_HOST" "$work/stderr" && [ ! -s "$work/stdout" ] && [ ! -e "$work/never.htm" ] ||
  fail "a bad ODKAZ_HOST: $(cat "$work/stderr")"

# The book forms from the environment; a family it does not know is refused before any screen.
printf '<meta charset="utf-8"><P>Viz 1. Mojžíšova 1,31 a Jan 3,16.</P>' >"$work/names.htm"
printf '\r\r' | ODKAZ_BOOKS=names,table "$odkaz" "$work/names.htm" "$work/names-out.htm" >/dev/null
grep -q '<A HREF="GN.HTM#1:31">1. Moj' "$work/names-out.htm" && grep -q '<A HREF="J.HTM#3:16">Jan 3,16</A>' "$work/names-out.htm" ||
  fail "ODKAZ_BOOKS not used: $(cat "$work/names-out.htm")"
printf '\r\r' | ODKAZ_BOOKS=table,slovak "$odkaz" "$work/names.htm" "$work/never.htm" >"$work/stdout" 2>"$work/stderr"
[ $? -eq 2 ] && grep -q 'ODKAZ_BOOKS: unknown book family "slovak"' "$work/stderr" && [ ! -s "$work/stdout" ] &&
  [ ! -e "$work/never.htm" ] || fail "a bad ODKAZ_BOOKS: $(cat "$work/stderr")"

# Input that ends while a key is awaited: one line on stderr, exit 3, the target untouched.
printf 'old' >"$work/target.htm"
run '' "$work/in.htm" "$work/target.htm"
[ "$status" -eq 3 ] || fail "end of input exit status $status"
[ "$(wc -l <<<"$err")" -eq 1 ] && [ -n "$err" ] || fail "end of input message: $err"
[ "$(cat "$work/target.htm")" = old ] || fail "target changed when input ended"
# When the keys run out at the outcome box, the run has its outcome: the output is written, 0.
run '\r' "$work/in.htm" "$work/target.htm"
[ "$status" -eq 0 ] || fail "end of input at the outcome: exit status $status"
grep -q 'GN.HTM' "$work/target.htm" || fail "output not written when the keys ran out at the outcome"
[ -z "$err" ] || fail "keys running out at the outcome reported: $err"
run '\r' "$work/missing.htm" "$work/target.htm"
[ "$status" -eq 1 ] || fail "end of input at a failure's outcome: exit status $status"
[ "$(leftovers "$work")" -eq 0 ] || fail "temporary files left behind after the end of input"

passed "all scripted runs passed"
