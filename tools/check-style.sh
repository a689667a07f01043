#!/usr/bin/env bash
# Fails, naming each offending file, when a C++ source is out of the house style (docs/style.md):
# its layout differs from clang-format's with the repository's .clang-format, or a name breaks the
# naming rules (members name_, constants kName, the spellings Color and Center, the owning asset aliases of old,
# plain data written as a class), or
# a public declaration of core/ or engine/ has no comment (tools/check-comments.pl).
# Usage: check-style.sh [ROOT]   (ROOT defaults to the repository this script is in)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="${1:-$here/..}"
cd "$root" || exit 2
command -v clang-format >/dev/null || { echo "check-style: clang-format is not installed" >&2; exit 2; }

mapfile -d '' files < <(find core engine game app tools bench tests fuzz -type f \
    \( -name '*.h' -o -name '*.cpp' -o -name '*.inl' \) -not -path '*/build/*' -print0 2>/dev/null | sort -z)

status=0
for f in "${files[@]}"; do
    if ! clang-format --dry-run -Werror --style=file "$f" >/dev/null 2>&1; then
        echo "$f: layout differs from clang-format (run clang-format -i $f)"
        status=1
    fi
done

# The naming rules, read outside string and character literals and comments. Names of other
# libraries (GL, SDL, Google Benchmark) keep their own spelling.
if ! perl -0777 -ne '
    BEGIN { %external = map { $_ => 1 } qw(kNanosecond kMicrosecond kMillisecond kSecond kAvgIterations
        kAvgIterationsRate kIsRate kAvgThreads kAvgThreadsRate kIsIterationInvariant kIsIterationInvariantRate
        kInvert kDefaults kSuccess kNonFatalFailure kFatalFailure kSkip ClearColor ColorMask BlendColor); $bad = 0; }
    my $code = $_;
    $code =~ s{R"([^()\\ ]{0,16})\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\x27(?:\\.|[^\x27\\\n])*\x27|//[^\n]*|/\*.*?\*/}{ }gs;
    my %why;
    while ($code =~ /\b([A-Za-z_]\w*)\b/g) {
        my $t = $1;
        next if $external{$t};
        if ($t =~ /^[a-z][A-Za-z0-9]*_$/) { $why{"member or variable $t (write _camelCase)"} = 1; }
        elsif ($t =~ /^k[A-Z][A-Za-z0-9]*$/) { $why{"constant $t (write PascalCase)"} = 1; }
        elsif ($t =~ /[Cc]olor/ && $t !~ /^(gl|GL_|SDL_|TTF_|Mix_|av|AV_)/ && $t !~ /[a-z]_Colou?r|^_Colou?r/) {
            $why{"name $t (spell it Colour)"} = 1;
        }
        elsif ($t =~ /[Cc]enter/ && $t !~ /^(gl|GL_|SDL_|TTF_|Mix_|av|AV_)/) {
            $why{"name $t (spell it Centre)"} = 1;
        }
        elsif ($t =~ /^(SpriteRef|ClipRef|Sprite_t)$/) {
            $why{"alias $t (an owning asset is Engine::Shared<T>; Ref<T> is the non-owning handle)"} = 1;
        }
    }
    while ($code =~ /^[ \t]*class\s+(\w+)(?:\s+final)?\s*\{\s*\n\s*public:\s*\n/mg) {
        my ($name, $from) = ($1, pos($code));
        my ($depth, $i) = (1, $from);
        while ($depth > 0 && $i < length $code) {
            my $c = substr($code, $i++, 1);
            $depth++ if $c eq "{";
            $depth-- if $c eq "}";
        }
        my $body = substr($code, $from, $i - $from);
        next if $body =~ /^\s*(private|protected)\s*:/m || $body =~ /\b(virtual|override)\b/;
        1 while $body =~ s/\{[^{}]*\}//g;
        $why{"plain data $name written as a class (write struct)"} = 1
            if $body =~ /^[ \t]*(?![ \t])(?!static\b|using\b|friend\b|typedef\b|return\b|enum\b|struct\b|class\b|union\b|template\b|typename\b|inline\b|constexpr\b)[\w:<>, \t*&]+?[ \t*&]\w+(?:[ \t]*=[^;()\n]*)?[ \t]*;/m;
    }
    $why{"std::shared_ptr<const $1> (write Engine::Shared<$1>)"} = 1
        if $ARGV !~ m{engine/runtime/shared\.h$} && $code =~ /shared_ptr<\s*const\s+(?:Engine::)?(Sprite|VideoClip|AudioClip)\s*>/;
    for (sort keys %why) { print "$ARGV: $_\n"; $bad = 1; }
    END { exit $bad }' "${files[@]}"; then
    status=1
fi

# Every public declaration of the rules core and the engine says what it is for.
mapfile -d '' headers < <(find core engine -type f -name '*.h' -not -path '*/build/*' -print0 2>/dev/null | sort -z)
if [ ${#headers[@]} -gt 0 ] && ! perl "$here/check-comments.pl" "${headers[@]}"; then
    status=1
fi

if [ "$status" -ne 0 ]; then
    echo "check-style: files out of the house style (docs/style.md); clang-format -i fixes the layout" >&2
fi
exit "$status"
