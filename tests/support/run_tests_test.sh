#!/usr/bin/env bash
# run_tests.sh with a stand-in test binary that writes the outcomes of the tests its filter names until
# it "crashes" at the test STOP_AT, then exits with STATUS: a run that leaves tests without an outcome
# fails and names exactly those, whatever its exit status; a complete run passes with the binary's.
set -uo pipefail
runner="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$dir/binary" <<'BINARY'
#!/bin/sh
filter="${1#--gtest_filter=}"
echo "$filter" >"$OMBREL_TEST_OUTCOMES.filter"
rm -rf "$OMBREL_TEST_OUTCOMES" && mkdir -p "$OMBREL_TEST_OUTCOMES"
for name in $(echo "$filter" | tr : ' '); do
  [ "$name" = "${STOP_AT:-}" ] && exit "$STATUS"
  echo passed >"$OMBREL_TEST_OUTCOMES/$(echo "$name" | tr / %)"
done
exit "$STATUS"
BINARY
chmod +x "$dir/binary"
printf 'Suite.First\nValues/Suite.Second/0\nSuite.Third\n' >"$dir/list"

out="$(STATUS=0 sh "$runner" "$dir/list" "$dir/outcomes" "$dir/binary" 2>&1)" || fail "a complete run failed: $out"
[ "$(cat "$dir/outcomes.filter")" = "Suite.First:Values/Suite.Second/0:Suite.Third" ] ||
  fail "the filter was not the list: $(cat "$dir/outcomes.filter")"
[ -f "$dir/outcomes/Values%Suite.Second%0" ] || fail "the outcomes did not go to the folder given"

for status in 134 0; do
  out="$(STOP_AT=Values/Suite.Second/0 STATUS=$status sh "$runner" "$dir/list" "$dir/outcomes" "$dir/binary" 2>&1)" &&
    fail "a run that stopped early (status $status) passed: $out"
  grep -q "exit status $status" <<<"$out" || fail "the status was not said: $out"
  grep -qx '  Values/Suite.Second/0' <<<"$out" || fail "the test it stopped in was not named: $out"
  grep -qx '  Suite.Third' <<<"$out" || fail "the test it did not reach was not named: $out"
  grep -q 'Suite.First' <<<"$out" && fail "a test with an outcome was named: $out"
done

out="$(STATUS=3 sh "$runner" "$dir/list" "$dir/outcomes" "$dir/binary" 2>&1)"
[ $? -eq 3 ] || fail "a complete run did not keep the binary's status"
echo "ok"
