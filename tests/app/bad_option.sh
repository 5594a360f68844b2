#!/usr/bin/env bash
set -u
out="$("$1" --no-such-option 2>&1)"
rc=$?
[ $rc -eq 2 ] || { echo "exit code $rc, expected 2"; exit 1; }
echo "$out" | grep -q "usage: lavoura" || { echo "no usage text: $out"; exit 1; }
"$1" --frames notanumber >/dev/null 2>&1; [ $? -eq 2 ] || { echo "bad --frames accepted"; exit 1; }
exit 0
