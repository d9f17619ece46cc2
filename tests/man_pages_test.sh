#!/bin/sh
# Each built manual page renders at 80 columns without a warning from man or groff.
# Usage: man_pages_test.sh BUILD-DIRECTORY
set -eu
status=0
for page in brimlet brimset brimconv; do
  warnings=$(MANWIDTH=80 man --warnings -l "$1/man/$page.1" 2>&1 > /dev/null)
  if [ -n "$warnings" ]; then
    echo "FAIL: $page.1:" >&2
    echo "$warnings" >&2
    status=1
  fi
done
exit $status
