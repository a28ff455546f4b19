#!/bin/sh
# Runs a test program again when, and only when, LeakSanitizer's tracer
# crashed after every test had passed. The tracer now and then takes a signal
# while it stops a program whose Qt or Mesa threads are still winding down at
# exit; that says nothing about the program. On a loaded machine it can
# happen twice in a row, so the program gets up to two more runs. Any other
# failure stands, and a leak report is no tracer crash.
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
tries=0
while :; do
  "$@" >"$log" 2>&1
  rc=$?
  cat "$log"
  if [ "$rc" -ne 0 ] && [ "$tries" -lt 2 ] && grep -q "Tracer caught signal" "$log" &&
     grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
     grep -q "^\[  PASSED  \]" "$log" && ! grep -q "^\[  FAILED  \]" "$log"; then
    tries=$((tries + 1))
    echo "LeakSanitizer's tracer crashed after the tests passed: running once more"
    continue
  fi
  exit "$rc"
done
