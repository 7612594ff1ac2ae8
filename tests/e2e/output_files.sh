#!/usr/bin/env bash
# What the real binary does to the output's file system: symbolic links followed as the kernel
# would (a loop refused, a link planted in a sticky shared folder by another user not followed),
# the target's owner, group and mode kept, a target the user could not write not replaced, hard
# links written in place, the temporary named after its target and stale ones removed, names that
# cannot be made found before the conversion, and a sync before an existing target is replaced.
# The cases with two users run only as root (through setpriv), and say so when skipped.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
odkaz=$1
chmod 755 "$work"

# run [AS] IN OUT: converts IN to OUT with the keys Enter, Enter; sets status and message (the
# outcome's text). AS is "nobody" to run as the user nobody.
run() {
  local as=()
  if [ "$1" = nobody ]; then
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    shift
  fi
  printf '\r\r' | "${as[@]}" "$odkaz" "$1" "$2" >"$work/stdout" 2>&1
  status=$?
  message=$(grep -o 'Chyba[^│║]*\.\|Vsechno probehlo v poradku\.' "$work/stdout" | head -1)
}
converted() { grep -q 'GN.HTM#1:2' "$1"; }
inode() { stat -c %i "$1"; }

printf '<P>Gn 1,2</P>\n' >"$work/in.htm"

# A loop of links is refused and stays as it was.
ln -s loop-b "$work/loop-a"
ln -s loop-a "$work/loop-b"
run "$work/in.htm" "$work/loop-a"
[ "$status" -eq 1 ] && [ "$message" = "Chyba pri otevreni souboru pro zapis." ] || fail "link loop: $status '$message'"
[ "$(readlink "$work/loop-a")" = loop-b ] && [ "$(readlink "$work/loop-b")" = loop-a ] || fail "link loop replaced"

# A chain of links, and a dangling one, are written through: the link stays, the file it
# finally names gets the output (a missing one is created).
printf 'old' >"$work/real.htm"
ln -s real.htm "$work/first.htm"
ln -s "$work/first.htm" "$work/second.htm"
run "$work/in.htm" "$work/second.htm"
[ -L "$work/second.htm" ] && [ -L "$work/first.htm" ] && converted "$work/real.htm" || fail "chain of links not written through"
ln -s made.htm "$work/dangling.htm"
run "$work/in.htm" "$work/dangling.htm"
[ -L "$work/dangling.htm" ] && converted "$work/made.htm" || fail "dangling link's file not made"

# Hard links: written in place, so every name keeps the same file, with the new contents.
printf 'old' >"$work/linked.htm"
ln "$work/linked.htm" "$work/other-name.htm"
before=$(inode "$work/linked.htm")
run "$work/in.htm" "$work/linked.htm"
[ "$status" -eq 0 ] && [ "$(inode "$work/linked.htm")" = "$before" ] && [ "$(inode "$work/other-name.htm")" = "$before" ] ||
  fail "hard link broken"
converted "$work/other-name.htm" || fail "hard link: the other name lacks the new contents"
[ "$(stat -c %h "$work/linked.htm")" = 2 ] && [ "$(leftovers "$work")" -eq 0 ] || fail "hard link: link count or temporary"
# ... also when the new contents are shorter than the old.
head -c 100000 /dev/zero | tr '\0' x >"$work/linked.htm"
run "$work/in.htm" "$work/linked.htm"
cmp -s "$work/linked.htm" <(printf '<P><A HREF="GN.HTM#1:2">Gn 1,2</A></P>\n') || fail "hard link: old bytes left past the new end"

# A stale temporary of a process that is gone is removed; one of a live process stays.
true &
dead=$!
wait "$dead"
touch "$work/.target.htm.odkaz-$dead-AbCdEf" "$work/.target.htm.odkaz-$$-GhIjKl" "$work/.other.htm.odkaz-$dead-MnOpQr"
run "$work/in.htm" "$work/target.htm"
[ ! -e "$work/.target.htm.odkaz-$dead-AbCdEf" ] || fail "stale temporary not removed"
[ -e "$work/.target.htm.odkaz-$$-GhIjKl" ] || fail "a live process's temporary removed"
[ -e "$work/.other.htm.odkaz-$dead-MnOpQr" ] || fail "another target's temporary removed"
rm -f "$work"/.*.odkaz-*

# Names that cannot be made are found before the conversion; a long one that can is used (its
# temporary's name is shortened to fit).
long=$(printf 'n%.0s' $(seq 251))
run "$work/in.htm" "$work/${long}xxxxx.htm"
[ "$status" -eq 1 ] && [ "$message" = "Chyba pri otevreni souboru pro zapis." ] || fail "name too long: $status '$message'"
run "$work/in.htm" "$work/${long}.htm"
[ "$status" -eq 0 ] && converted "$work/${long}.htm" || fail "a name of 255 bytes: $status '$message'"
printf 'old' >"$work/${long}.htm"
run "$work/in.htm" "$work/${long}.htm"
[ "$status" -eq 0 ] && converted "$work/${long}.htm" && [ "$(leftovers "$work")" -eq 0 ] || fail "replacing a name of 255 bytes"

# The replacement is synced before it takes an existing target's place; a new target is not.
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  syncs() { printf '\r\r' | strace -f -e trace=fsync,fdatasync -o "$work/trace" "$odkaz" "$work/in.htm" "$1" >/dev/null 2>&1; grep -c 'sync(' "$work/trace"; }
  rm -f "$work/synced.htm"
  [ "$(syncs "$work/synced.htm")" -eq 0 ] || fail "a new target was synced"
  [ "$(syncs "$work/synced.htm")" -ge 1 ] || fail "an existing target was replaced without a sync"
else
  echo "SKIP: the sync before the rename (strace cannot run here)"
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the cases with two users need root (they run the program as nobody through setpriv)"
else
  # Owner, group and mode kept.
  printf 'old' >"$work/owned.htm"
  chown 65534:65534 "$work/owned.htm"
  chmod 640 "$work/owned.htm"
  run "$work/in.htm" "$work/owned.htm"
  [ "$(stat -c '%u:%g %a' "$work/owned.htm")" = "65534:65534 640" ] && converted "$work/owned.htm" ||
    fail "owner, group or mode not kept: $(stat -c '%u:%g %a' "$work/owned.htm")"

  mkdir -m 777 "$work/shared"
  # A group the user is not in cannot be given to the replacement: the target is written in
  # place and keeps it.
  printf 'old' >"$work/shared/group.htm"
  chown 65534:0 "$work/shared/group.htm"
  chmod 664 "$work/shared/group.htm"
  before=$(inode "$work/shared/group.htm")
  run nobody "$work/in.htm" "$work/shared/group.htm"
  [ "$status" -eq 0 ] && [ "$(stat -c %g "$work/shared/group.htm")" = 0 ] && [ "$(inode "$work/shared/group.htm")" = "$before" ] &&
    converted "$work/shared/group.htm" || fail "group not kept: $status, group $(stat -c %g "$work/shared/group.htm")"

  # A target the user could not write is not replaced, though the folder lets them.
  printf 'old' >"$work/shared/readonly.htm"
  chown 65534:65534 "$work/shared/readonly.htm"
  chmod 444 "$work/shared/readonly.htm"
  printf 'old' >"$work/shared/roots.htm"
  chmod 644 "$work/shared/roots.htm"
  for target in readonly.htm roots.htm; do
    run nobody "$work/in.htm" "$work/shared/$target"
    [ "$status" -eq 1 ] && [ "$message" = "Chyba pri otevreni souboru pro zapis." ] && [ "$(cat "$work/shared/$target")" = old ] ||
      fail "$target replaced by a user who could not write it: $status '$message'"
  done
  [ "$(leftovers "$work/shared")" -eq 0 ] || fail "temporary left after a refusal"

  # A sticky world-writable folder: a link planted there by another user is not followed...
  mkdir -m 1777 "$work/sticky"
  printf 'mine' >"$work/victim.htm"
  setpriv --reuid=65534 --regid=65534 --clear-groups ln -s "$work/victim.htm" "$work/sticky/planted.htm"
  run "$work/in.htm" "$work/sticky/planted.htm"
  [ "$status" -eq 1 ] && [ "$message" = "Chyba pri otevreni souboru pro zapis." ] && [ "$(cat "$work/victim.htm")" = mine ] ||
    fail "a link planted in a sticky folder was followed: $status '$message'"
  # ... one of the user's own is.
  ln -s "$work/victim.htm" "$work/sticky/own.htm"
  run "$work/in.htm" "$work/sticky/own.htm"
  [ "$status" -eq 0 ] && converted "$work/victim.htm" || fail "the user's own link in a sticky folder: $status '$message'"
  # ... and another user's file there that the user may write but not replace is refused before
  # the conversion.
  printf 'old' >"$work/sticky/others.htm"
  chmod 666 "$work/sticky/others.htm"
  run nobody "$work/in.htm" "$work/sticky/others.htm"
  [ "$status" -eq 1 ] && [ "$message" = "Chyba pri otevreni souboru pro zapis." ] && [ "$(cat "$work/sticky/others.htm")" = old ] ||
    fail "sticky folder refusal: $status '$message'"
  [ "$(leftovers "$work/sticky")" -eq 0 ] || fail "temporary left in the sticky folder"
fi

passed "every output file case held"
