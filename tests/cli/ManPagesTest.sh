#!/usr/bin/env bash
# tovrim-cli's man pages as the build made them: one for each command that `tovrim-cli --help`
# lists and one for the program, in English and in Japanese, each read by man as lintian reads
# it (no warning), with its sections, every option of the command's --help and the defaults it
# shows, the data format where the command reads data, and SEE ALSO naming all the others.
# Then the English examples, run in order in a folder of the test's own.
#   ManPagesTest.sh TOVRIM-CLI MAN-FOLDER (holding en/ and ja/)
set -uo pipefail
cli=$1
man=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

help=$(LANGUAGE=en "$cli" --help)
commands=($(sed -n '/^Subcommands:/,$p' <<<"$help" | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p'))
[ ${#commands[@]} -ge 15 ] || fail "--help lists ${#commands[@]} commands: ${commands[*]}"
pages=(tovrim-cli "${commands[@]/#/tovrim-cli-}")

# What man shows of a page, on lines long enough not to break a text.
shown() { MANWIDTH=2000 LC_ALL=C.UTF-8 man -E UTF-8 -l "$1" 2>/dev/null | col -b; }

for language in en ja; do
  if [ $language = en ]; then headings=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO")
  else headings=(名前 書式 説明 オプション 終了ステータス 関連項目); fi
  for page in "${pages[@]}"; do
    file=$man/$language/$page.1
    [ -s "$file" ] || { fail "no $file"; continue; }
    [ -s "$file.gz" ] || fail "no $file.gz"
    warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$language/$page: man warns: $warnings"
    text=$(shown "$file")
    for heading in "${headings[@]}"; do
      grep -qx "$heading" <<<"$text" || fail "$language/$page has no section $heading"
    done
    # SEE ALSO: every other page.
    see=$(sed -n '/^\.SH "\(SEE ALSO\|関連項目\)"/,$p' "$file" | sed 's/\\-/-/g')
    for other in "${pages[@]}"; do
      [ "$other" = "$page" ] && continue
      grep -qF "\\fB$other\\fR(1)" <<<"$see" || fail "$language/$page: SEE ALSO lacks $other(1)"
    done
    [ "$page" = tovrim-cli ] && continue
    command=${page#tovrim-cli-}
    if [ $language = en ]; then
      grep -qx EXAMPLES <<<"$text" || fail "$page has no EXAMPLES"
      grep -q "^ *tovrim-cli $command\b" <<<"$text" || fail "$page's example does not run $command"
    else
      grep -qx 例 <<<"$text" || fail "ja/$page has no 例"
    fi
    # Every option and default of the command's help, in its language.
    sub=$(LANGUAGE=$language "$cli" "$command" --help)
    for option in $(grep -oE '^  (-[a-zA-Z],)?--[a-z-]+' <<<"$sub" | sed 's/.*,//; s/^ *//'); do
      grep -qE -- "(^|[ ,])$option( |,|$)" <<<"$text" || fail "$language/$page lacks $option"
    done
    while read -r default; do
      grep -qF -- "$default" <<<"$text" || fail "$language/$page lacks '$default'"
    done < <(grep -oE '(default: [^;)]+|既定値: [^；;)]+)' <<<"$sub" | sort -u)
    # The data format where the command reads a data file.
    if grep -qE '^  DATA ' <<<"$sub"; then
      format=$([ $language = en ] && echo "The library's data format" || echo "ライブラリのデータ形式")
      grep -qF "$format" <<<"$text" || fail "$language/$page does not say the data format"
    fi
  done
done

# The examples, in the order of the commands, with tovrim-cli found on PATH.
mkdir "$work/bin" "$work/run"
ln -s "$cli" "$work/bin/tovrim-cli"
cd "$work/run"
for command in "${commands[@]}"; do
  example=$(sed -n '/^\.SH "EXAMPLES"/,/^\.fi/p' "$man/en/tovrim-cli-$command.1" |
    sed '1,/^\.RS/d; /^\.RE/,$d; s/\\-/-/g; s/\\e/\\/g; s/\\&//g')
  [ -n "$example" ] || { fail "no example for $command"; continue; }
  PATH=$work/bin:$PATH bash -euo pipefail -c "$example" >"$work/$command.out" 2>&1 ||
    fail "the example of $command: $example: $(cat "$work/$command.out")"
done
[ $failures -eq 0 ]
