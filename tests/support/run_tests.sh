# Runs one binary's tests, or one shard of them, in one process: run_tests.sh LIST OUTCOMES COMMAND...
# LIST holds the tests' full names, one a line; their outcomes go to the folder OUTCOMES, which the run
# empties first (tests/support/test_main.cpp). A run that ends without writing every outcome (a crash,
# a sanitizer's abort, a test that exits) fails and names each test it left without one.
list="$1"
outcomes="$2"
shift 2
OMBREL_TEST_OUTCOMES="$outcomes" "$@" "--gtest_filter=$(paste -sd: "$list")"
status=$?
missing=0
while IFS= read -r name; do
  if [ ! -f "$outcomes/$(printf '%s' "$name" | tr / %)" ]; then
    [ "$missing" -eq 0 ] && echo "The run ended (exit status $status) without the outcomes of:"
    echo "  $name"
    missing=$((missing + 1))
  fi
done < "$list"
if [ "$missing" -gt 0 ]; then
  echo "$missing tests not reached or not finished; the first was running when the run ended."
  exit 1
fi
exit "$status"
