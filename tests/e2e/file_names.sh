#!/usr/bin/env bash
# File names that hold spaces, tabs, line breaks, terminal controls, bytes that are no UTF-8 and
# Czech letters, through every line the real binary prints: -n, --list (tab-separated and JSON),
# --diff and the error lines. Each line is one record and holds no control byte; the JSON list
# gives every name back exactly; patch -p0 applies the diff; the diff's header lines are those of
# GNU diff -u. In tmux, a name that sets the terminal's title when printed raw leaves it alone
# when odkaz -r -n reports on it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
odkaz=$1
command -v patch >/dev/null || { echo "patch is missing"; exit 1; }
chmod 755 "$work"
cd "$work" || exit 1

# Each name and how odkaz shows it: as it is, or in double quotes with C escapes. GNU diff
# writes the same, except that it leaves DEL raw and writes every byte beyond ASCII in octal,
# where odkaz keeps well-formed UTF-8 (marked "own" below).
names=(
  'plain.htm'                 'plain.htm'                    diff
  'a b.htm'                   '"a b.htm"'                    diff
  $'t\tx.htm'                 '"t\tx.htm"'                   diff
  $'n\nodkaz: forged.htm'     '"n\nodkaz: forged.htm"'       diff
  $'e\e]2;TITLE\a.htm'        '"e\033]2;TITLE\a.htm"'        diff
  $'d\x7fx.htm'               '"d\177x.htm"'                 own
  $'i\xffx.htm'               '"i\377x.htm"'                 diff
  'q"x\y.htm'                 '"q\"x\\y.htm"'                diff
  'přílohy.htm'               'přílohy.htm'                  own
  'čtení Žalmů.htm'           '"čtení Žalmů.htm"'            own
)
count=$((${#names[@]} / 3))
page='<p>Gn 1,2 a Mt 5,3</p>\n<p>Ex 20</p>\n'
mkdir pages
for ((i = 0; i < count; i++)); do printf "$page" >"pages/${names[3 * i]}"; done
# shown NAME: the quoted form of a name of the table.
shown() {
  local i
  for ((i = 0; i < count; i++)); do
    [ "${names[3 * i]}" = "$1" ] && { printf '%s' "${names[3 * i + 1]}"; return; }
  done
}
# controls FILE: whether FILE holds a control byte other than the tab and the line feed.
controls() { LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$1"; }

# -n: one line a file, the quoted name, a tab, the count, in the walk's order.
"$odkaz" --books=table -q -n -r pages >stdout 2>stderr || fail "-n: exit status $?"
# The walk sorts the names by their bytes; build the expected lines in that order.
while IFS= read -r -d '' file; do
  name=${file#pages/}
  quoted=$(shown "$name")
  case $quoted in
    '"'*) printf '"pages/%s\t3\n' "${quoted#\"}" ;;
    *) printf 'pages/%s\t3\n' "$quoted" ;;
  esac
done < <(find pages -type f -print0 | LC_ALL=C sort -z) >expected
cmp -s stdout expected || fail "-n: $(diff stdout expected | cat -A | head -20)"
controls stdout && fail "-n writes a control byte: $(cat -A stdout)"

# --list: one line a citation, eleven fields, the quoted name first.
"$odkaz" --books=table -q -l -r pages >stdout 2>stderr || fail "--list: exit status $?"
[ "$(wc -l <stdout)" -eq $((3 * count)) ] || fail "--list: $(wc -l <stdout) lines for $((3 * count)) citations"
awk -F'\t' 'NF != 11 { bad = 1 } END { exit bad }' stdout || fail "--list: a line without its eleven fields: $(cat -A stdout)"
cut -f1 stdout | uniq | cmp -s - <(cut -f1 expected) || fail "--list names: $(cut -f1 stdout | uniq | cat -A)"
[ "$(cut -f10,11 stdout | sort -u | tr '\t\n' ': ')" = "1:13 1:4 2:4 " ] || fail "--list line and column: $(cut -f10,11 stdout | sort -u)"
controls stdout && fail "--list writes a control byte: $(cat -A stdout)"

# --list=json: every name back, to the byte.
"$odkaz" --books=table -q --list=json -r pages >stdout 2>stderr || fail "--list=json: exit status $?"
python3 -c '
import base64, json, os, sys
found = set()
for line in open(sys.argv[1], "rb"):
    record = json.loads(line)
    exact = base64.b64decode(record["file_base64"]) if "file_base64" in record else record["file"].encode()
    if "file_base64" in record:
        assert "\ufffd" in record["file"], record
    found.add(exact)
names = {b"pages/" + n for n in os.listdir(b"pages")}
assert found == names, (found ^ names)
' stdout || fail "--list=json does not give the names back: $(cat stdout)"

# Error lines: one line each, the quoted name.
missing=()
for ((i = 0; i < count; i++)); do missing+=("gone/${names[3 * i]}"); done
"$odkaz" --books=table -q -n "${missing[@]}" >stdout 2>stderr
[ $? -eq 1 ] || fail "missing files: exit status"
for ((i = 0; i < count; i++)); do
  quoted=${names[3 * i + 1]}
  case $quoted in
    '"'*) printf 'odkaz: "gone/%s: No such file or directory\n' "${quoted#\"}" ;;
    *) printf 'odkaz: gone/%s: No such file or directory\n' "$quoted" ;;
  esac
done >expected
cmp -s stderr expected || fail "error lines: $(diff stderr expected | cat -A | head -20)"
controls stderr && fail "an error line writes a control byte: $(cat -A stderr)"
# A name that begins with "-" given before "--" is an unknown option, quoted alike.
"$odkaz" --books=table -n $'-e\e]2;TITLE\a.htm' >stdout 2>stderr
[ $? -eq 2 ] && [ "$(head -1 stderr)" = 'odkaz: unknown option "-e\033]2;TITLE\a.htm"' ] ||
  fail "an unknown option's name: $(cat -A stderr)"

# --diff: the headers as diff -u writes them, and patch -p0 applies the whole diff.
mkdir converted
for ((i = 0; i < count; i++)); do
  name=${names[3 * i]}
  "$odkaz" --books=table -q -o "converted/$name" "pages/$name" || fail "-o pages/$name"
  "$odkaz" --books=table -q --diff "pages/$name" >ours.diff
  # The first line carries the page's modification time, the same for both programs.
  diff -u "pages/$name" "converted/$name" >theirs.diff
  quoted=${names[3 * i + 1]}
  case $quoted in '"'*) header="\"pages/${quoted#\"}" ;; *) header="pages/$quoted" ;; esac
  [ "$(head -1 ours.diff)" = "--- $header	$(head -1 theirs.diff | cut -f2)" ] ||
    fail "--diff header of $(printf %q "$name"): $(head -1 ours.diff | cat -A)"
  if [ "${names[3 * i + 2]}" = diff ]; then
    [ "$(head -1 ours.diff)" = "$(head -1 theirs.diff)" ] ||
      fail "--diff header differs from diff -u: $(head -1 ours.diff | cat -A) / $(head -1 theirs.diff | cat -A)"
  fi
  sed -n 2p ours.diff | grep -q "^+++ $(printf '%s' "$header" | sed 's/[][\.*^$]/\\&/g')	[0-9]\{4\}-[0-9][0-9]-[0-9][0-9] [0-9:]\{8\}\.[0-9]\{9\} [-+][0-9]\{4\}\$" ||
    fail "--diff second header of $(printf %q "$name"): $(sed -n 2p ours.diff | cat -A)"
  tail -n +3 ours.diff | cmp -s - <(tail -n +3 theirs.diff) || fail "--diff hunks of $(printf %q "$name")"
done
"$odkaz" --books=table -q --diff -r pages >all.diff || fail "--diff -r: exit status $?"
controls all.diff && fail "--diff writes a control byte: $(grep -a '^[-+][-+][-+] ' all.diff | cat -A)"
mkdir patched && cp -a pages patched/
(cd patched && patch -s -p0 <../all.diff) || fail "patch -p0 refuses the diff"
for ((i = 0; i < count; i++)); do
  name=${names[3 * i]}
  cmp -s "patched/pages/$name" "converted/$name" || fail "patch -p0 did not convert $(printf %q "$name")"
done

# In a terminal: the title a name would set stays unset. The folder holds the name twice, one
# page readable (its -n line and the progress line name it) and one not (its error line does).
use_tmux names
mkdir titled
printf "$page" >$'titled/a\e]2;PWNED\a.htm'
printf "$page" >$'titled/b\e]2;PWNED\a.htm'
chmod 000 $'titled/b\e]2;PWNED\a.htm'
as=''
if [ "$(id -u)" -eq 0 ]; then
  as='setpriv --reuid=65534 --regid=65534 --clear-groups'
  chmod 755 titled
fi
cat >raw.sh <<'EOF'
printf '%s\n' titled/*.htm
EOF
cat >run.sh <<EOF
$as '$odkaz' --books=table -r -n titled
echo "ended \$?" >status
EOF
TERM=xterm-256color tmx new-session -d -s names -x 120 -y 20 "cd '$work'; HISTFILE=/dev/null exec bash --norc --noprofile"
title() { tmx display -p -t names '#{pane_title}'; }
tmx select-pane -t names -T before
# The check holds: the names printed raw do set the title.
keys 'bash raw.sh' Enter
wait_until eval '[ "$(title)" = PWNED ]' || fail "the raw names did not set the title: $(title)"
tmx select-pane -t names -T before
keys 'clear; bash run.sh' Enter
wait_until test -s status || fail "odkaz -r -n in tmux did not end"
[ "$(cat status)" = "ended 1" ] || fail "odkaz -r -n in tmux: $(cat status)"
# The pane has drawn all of the run's output once its last lines show.
wait_until shows 'odkaz: "titled/b\033]2;PWNED\a.htm": Permission denied' || fail "the error line in tmux: $(screen)"
wait_until eval "screen | grep -qE '^\"titled/a\\\\033]2;PWNED\\\\a\\.htm\" +3\$'" || fail "the -n line in tmux: $(screen)"
[ "$(title)" = before ] || fail "odkaz -r -n set the terminal's title: $(title)"

passed "all file-name runs passed"
