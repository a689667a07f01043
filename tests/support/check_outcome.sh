# One test's CTest case: shows the outcome its binary's run wrote and passes only on "passed" (or
# "skipped", which CTest tells by the first line).
if [ ! -f "$1" ]; then
  echo "no outcome: the binary's run ended before this test (see the run's own output)"
  exit 1
fi
cat "$1"
read -r first < "$1"
[ "$first" = passed ] || [ "$first" = skipped ]
