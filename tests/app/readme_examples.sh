#!/usr/bin/env bash
# Runs every "$ command" example of a Markdown file (indented code, four
# spaces) with the app on the PATH, and checks that it prints exactly the
# lines written under it.
#   readme_examples.sh README.md DIR_OF_THE_APP
set -uo pipefail
readme="$1"
export PATH="$2:$PATH"
examples=0
failures=0
command=""
expected=""
check() {
  [ -n "$command" ] || return 0
  examples=$((examples + 1))
  local got
  got="$(bash -c "$command" 2>&1)"
  if [ "$got" != "$expected" ]; then
    failures=$((failures + 1))
    printf 'README example failed: %s\n--- expected\n%s\n--- got\n%s\n' "$command" "$expected" "$got" >&2
  fi
  command=""
  expected=""
}
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    '    $ '*)
      check
      command="${line#    \$ }"
      ;;
    '    '*)
      if [ -n "$command" ]; then
        expected="${expected:+$expected$'\n'}${line#    }"
      fi
      ;;
    *)
      check
      ;;
  esac
done <"$readme"
check
if [ "$examples" -eq 0 ]; then
  echo "no \"\$ command\" example found in $readme" >&2
  exit 1
fi
echo "$examples example(s), $failures failed"
[ "$failures" -eq 0 ]
