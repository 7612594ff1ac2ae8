#!/usr/bin/env bash
# The bash completion script: options, the values of --list, --jobs and --books, files after -o
# and --books-file, and as FILEs only pages and folders.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source_dir=$2
# shellcheck source=/dev/null
source "$source_dir/doc/bash-completion/odkaz"
cd "$work" || exit 1
mkdir -p site/sub && touch site/a.htm site/B.HTML site/notes.txt site/c.PHP

# offers WORDS... -- EXPECTED: completes the last word of "odkaz WORDS..." (a bash word list, so
# "--list=j" comes as "--list" "=" "j"), in any order.
offers() {
  local words=() expected
  while [ "$1" != -- ]; do words+=("$1"); shift; done
  shift
  expected="$*"
  COMP_WORDS=(odkaz "${words[@]}")
  COMP_CWORD=${#words[@]}
  COMPREPLY=()
  _odkaz 2>/dev/null
  local offered
  offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  expected=$(printf '%s\n' $expected | sort | xargs)
  [ "$offered" = "$expected" ] || fail "odkaz ${words[*]}: offered '${COMPREPLY[*]}', expected '$expected'"
}
offers --li -- --list --list=
offers --dry -- --dry-run
offers --ba -- --backup --backup=
offers --backup = "" --
offers --unl -- --unlink
offers --list = -- tsv json
offers --list = j -- json
offers -j 1 -- $(seq 1 "$(nproc)" | grep '^1')
offers site/ -- site/a.htm site/B.HTML site/sub
offers -i site/n --
offers -o site/n -- site/notes.txt
offers --output = site/n -- site/notes.txt
offers --url = "" --
# The families as the program names them in its error for one it does not know.
families=$("$1" --books=? - </dev/null 2>&1 | sed -n 's/.*(known: \(.*\))$/\1/p' | tr -d ,)
[ -n "$families" ] || fail "the program named no families"
offers --books = -- $families
offers --books = catholic,t -- catholic,table
offers --books-file = site/n -- site/notes.txt
offers --books -- --books= --books-file=
offers --ex -- --ext=
offers --ext = -- htm html shtml xhtml php
offers --ext = htm,sh -- htm,shtml
offers -r --ext = php site/ -- site/c.PHP site/sub
offers -r --ext = .php,htm site/ -- site/a.htm site/c.PHP site/sub
offers --ext = php -r --ext = htm site/ -- site/a.htm site/sub
complete -p odkaz | grep -q -- '-F _odkaz' || fail "not registered for odkaz"

passed "the completion passed"
