#!/usr/bin/env bash
# The README's command-line examples, as they stand there, run in their order on a site of our
# own, as a person would type them: every line succeeds and does what its comment says. The
# outside world is a stand-in: curl prints a page of ours, jq (where it is missing) and less pass
# on what they are given.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
odkaz=$1
source_dir=$2
export LC_ALL=C.UTF-8
unset ODKAZ_HOST ODKAZ_BOOKS
cd "$work" || exit 1

examples=$(python3 "$source_dir/tests/e2e/examples.py" readme "$source_dir/README.md" "## Command line" sh) ||
  { echo "FAIL: no command-line examples in the README"; exit 1; }

mkdir -p bin site/kazani
printf '#!/bin/sh\nexec %q "$@"\n' "$odkaz" >bin/odkaz
printf '#!/bin/sh\nprintf "<p>Viz Gn 1,2 a Mt 5.</p>\\n"\n' >bin/curl
printf '#!/bin/sh\nexec cat\n' >bin/less
command -v jq >/dev/null ||
  printf '#!/bin/sh\nexec python3 -c "import json, sys\nfor line in sys.stdin: print(json.loads(line)[\\"href\\"])"\n' >bin/jq
chmod +x bin/*
export PATH="$work/bin:$PATH"

printf '<p>Gn 1,2; Mt 5</p>\n' >site/index.htm
printf '<p>Sk 1, 8</p>\n' >site/kazani/nedele.html
printf '<?php echo "hlavička"; ?>\n<p>Ž 23,1</p>\n' >site/kazani/archiv.php
printf '<p>Gn 1,2 a 1K 13,4</p>\n' >page.htm
OLD='https://example.cz/bible/{osis}[/{chapter}][#v{verse}]'
NEW='https://bible.example.cz/{usfm}[.{chapter}]'

line_number=0
while IFS= read -r line; do
  line_number=$((line_number + 1))
  [ -n "$line" ] || continue
  (eval "$line") >"out.$line_number" 2>"err.$line_number" ||
    fail "README example $line_number: $line: exit status $?: $(cat "err.$line_number")"
done <<<"$examples"

# What the comments promise, line by line.
grep -q '<A HREF="https://bible.example.cz/GEN.1">Gn 1,2</A>' site/index.htm ||
  fail "a whole site, then another address: $(cat site/index.htm)"
grep -q 'https://example.cz/bible/Gen/1#v2' site/index.htm~ || fail "the backup is not the page linked to the old address"
# Linked already: nothing would change, and the diff is empty.
grep -qx "$(printf 'site/index.htm\t0')" out.2 && ! grep -q '^---' out.2 || fail "what would change: $(cat out.2)"
grep -qx 'GN.HTM#1:2' out.4 || fail "the addresses: $(cat out.4)"
grep -q "$(printf '^1K 13,4\t1Cor$')" out.5 || fail "every form, its book: $(cat out.5)"
grep -q '<A HREF="Z.HTM#23:1">' site/kazani/archiv.php || fail "more kinds of pages: the .php page: $(cat site/kazani/archiv.php)"
grep -q '<?php echo "hlavička"; ?>' site/kazani/archiv.php || fail "more kinds of pages: the PHP changed"
grep -q '<A HREF="http://bible.example.cz/~mirtok/BIBLE/GN.HTM#1:2">Gn 1,2</A>' page.htm ||
  fail "in a pipe: $(cat page.htm)"

passed "every command-line example of the README ran as it says"
