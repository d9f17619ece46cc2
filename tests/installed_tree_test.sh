#!/bin/sh
# Installs the build into a scratch DESTDIR under its prefix, compares the tree with the one a
# sysop and the Debian package are promised, runs an installed program, and uninstalls it again.
# Usage: installed_tree_test.sh BUILD-DIRECTORY SOURCE-DIRECTORY VERSION PREFIX
set -eu
build=$1
source=$2
version=$3
prefix=$4
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$stage" cmake --install "$build" > /dev/null
top=$stage$prefix
listing=$(cd "$top" && find . ! -type d | sort)
expected="./bin/brimconv
./bin/brimlet
./bin/brimset
./share/doc/brimlet/CHANGELOG.md
./share/doc/brimlet/README.md
./share/doc/brimlet/changelog.gz
./share/doc/brimlet/copyright
./share/doc/brimlet/docs/bbs-setup.md
./share/doc/brimlet/example-home/Brimlet.Cfg
./share/doc/brimlet/example-home/Censor.Cfg
./share/doc/brimlet/example-home/alias.Cfg
./share/man/man1/brimconv.1.gz
./share/man/man1/brimlet.1.gz
./share/man/man1/brimset.1.gz"
if [ "$listing" != "$expected" ]; then
  printf '%s\n' "$expected" > "$stage/expected"
  printf '%s\n' "$listing" | diff -u "$stage/expected" - >&2 || true
  fail "the installed tree differs from the one expected"
fi

for program in brimlet brimset brimconv; do
  answer=$(cd "$stage" && "$top/bin/$program" --version) || fail "$program --version failed"
  case "$answer" in
    *" $version") ;;
    *) fail "$program --version says '$answer', not version $version" ;;
  esac
done
[ "$(wc -c < "$top/share/doc/brimlet/example-home/Brimlet.Cfg")" -eq 461 ] ||
  fail "the example Brimlet.Cfg is not 461 bytes"
# The example home is one the installed door would serve a caller from, as it stands.
mkdir "$stage/node1"
printf '%s\r\n' "Test BBS" Sys Op COM1 "38400 BAUD,N,8,1" 0 JANE DOE ANYTOWN 1 100 60 \
  > "$stage/node1/DORINFO1.DEF"
(cd "$stage" && "$top/bin/brimlet" --check --home="$top/share/doc/brimlet/example-home" \
  /D:"$stage/node1" > "$stage/check.txt") ||
  fail "brimlet --check refuses the example home: $(tail -n 1 "$stage/check.txt")"
rm -r "$stage/node1" "$stage/check.txt"
gzip -dc "$top/share/man/man1/brimlet.1.gz" | grep -q "$prefix/share/doc/brimlet" ||
  fail "brimlet(1) does not point at $prefix/share/doc/brimlet"

DESTDIR="$stage" "$source/scripts/uninstall" "$build" "$prefix" > /dev/null
left=$(cd "$stage" && find . ! -type d)
[ -z "$left" ] || fail "uninstall left: $left"
[ ! -d "$top/share/doc/brimlet" ] || fail "uninstall left share/doc/brimlet"
echo "installed tree as expected"
