#!/usr/bin/env bash
# The style check on a small made-up tree with the repository's .clang-format: files in style pass;
# a misformatted file, each broken naming rule and a public declaration without a comment fail, and the
# message names the file.
set -uo pipefail
checker="$1"
format="$2"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cp "$format" "$tree/.clang-format"
mkdir -p "$tree/core" "$tree/engine/math"

cat >"$tree/core/tally.h" <<'CPP'
#pragma once

namespace Ombrel::Core {

// A running count.
class Tally {
  public:
    static constexpr int Limit = 9;

    // Counts n more, and what has been counted.
    void Add(int n) { _count += n; }
    int Count() const { return _count; }

  private:
    int _count = 0;
};

// One entry of a list.
struct Entry {
    int Value = 0;
    const char* Note = "tint_ kName Color";  // names inside strings and comments do not count: color_
};

}  // namespace Ombrel::Core
CPP
out="$(bash "$checker" "$tree" 2>&1)" || fail "a tree in style was refused: $out"

cp "$tree/core/tally.h" "$tree/core/tally.h.good"
expect() {  # what the message must name, then the file's text
    local name="$1"
    printf '%s\n' "$2" >"$tree/engine/math/bad.h"
    out="$(bash "$checker" "$tree" 2>&1)" && fail "$name passed"
    grep -q "engine/math/bad.h: .*$name" <<<"$out" || fail "$name not reported with the file's name: $out"
    grep -q 'core/tally.h' <<<"$out" && fail "a file in style was reported: $out"
    rm "$tree/engine/math/bad.h"
}
expect "layout" $'#pragma once\nnamespace Ombrel {\nint  Twice(int n){return 2*n;}\n}  // namespace Ombrel'
expect "width_" $'#pragma once\n\nnamespace Ombrel {\n\nclass Box {\n  private:\n    int width_ = 0;\n};\n\n}  // namespace Ombrel'
expect "kSize" $'#pragma once\n\nnamespace Ombrel {\n\nconstexpr int kSize = 4;\n\n}  // namespace Ombrel'
expect "SetColor" $'#pragma once\n\nnamespace Ombrel {\n\nvoid SetColor(int rgba);\n\n}  // namespace Ombrel'
expect "Centre" $'#pragma once\n\nnamespace Ombrel {\n\n// The middle.\nint Center();\n\n}  // namespace Ombrel'
expect "alias SpriteRef" $'#pragma once\n\n#include <memory>\n\nnamespace Ombrel {\n\n// A picture.\nstruct Sprite {};\n// Its owner.\nusing SpriteRef = std::shared_ptr<const Sprite>;\n\n}  // namespace Ombrel'
expect "plain data Point" $'#pragma once\n\nnamespace Ombrel {\n\nclass Point {\n  public:\n    int X = 0;\n};\n\n}  // namespace Ombrel'

# The comment rule: each case is a header and the line the message must name.
comment_case() {
    local line="$1"
    printf '%s\n' "$2" >"$tree/engine/math/bad.h"
    out="$(bash "$checker" "$tree" 2>&1)" && fail "a declaration without a comment at line $line passed"
    grep -q "engine/math/bad.h:$line: a public declaration without a comment" <<<"$out" ||
        fail "the declaration at line $line not reported: $out"
    rm "$tree/engine/math/bad.h"
}
comment_case 5 $'#pragma once\n\nnamespace Ombrel {\n\nint Twice(int n);\n\n}  // namespace Ombrel'
comment_case 10 $'#pragma once\n\nnamespace Ombrel {\n\n// A box.\nstruct Box {\n    int Width = 0;\n    int Height = 0;\n\n    int Area() const;\n};\n\n}  // namespace Ombrel'
comment_case 10 $'#pragma once\n\nnamespace Ombrel {\n\n// A list.\ntemplate <class T>\nclass List {};\n\ntemplate <class T>\nclass Bare {};\n\n}  // namespace Ombrel'
# Private parts, constructors, anonymous namespaces and out-of-class definitions need no comment.
printf '%s\n' $'#pragma once\n\nnamespace Ombrel {\nnamespace {\nint Hidden();\n}  // namespace\n\n// A box.\nclass Box {\n  public:\n    Box() = default;\n\n    // Its width.\n    int Width() const;\n\n  private:\n    int _width = 0;\n};\n\ninline int Box::Width() const {\n    return _width;\n}\n\n}  // namespace Ombrel' \
    >"$tree/engine/math/good.h"
out="$(bash "$checker" "$tree" 2>&1)" || fail "a header whose public declarations have comments was refused: $out"
echo "ok"
