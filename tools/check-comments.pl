#!/usr/bin/env perl
# Names each public declaration of a header that carries no comment. A declaration, or a block of closely
# related ones written on consecutive lines, needs a comment line right above it or at the end of its first
# line. Public means at namespace scope (outside anonymous and detail namespaces) or in the public part of a
# class or struct. Constructors, destructors, assignments and comparisons, forward declarations, friends and
# the definitions of members declared earlier need none.
# Usage: check-comments.pl HEADER...   Exits 1 when it names any.
use strict;
use warnings;

my $bad = 0;
for my $file (@ARGV) {
    open(my $in, '<', $file) or die "$file: $!";
    my @lines = <$in>;
    close $in;
    # One entry per open brace: [what it opened, the class's name, whether the class had its comment]. What:
    # namespace, public or private (the parts of a class), or code (bodies, enumerations, initialisers,
    # anonymous namespaces). The first block of a class's body is covered by the class's comment, and so is
    # a block that follows the class with no blank line between.
    my @stack;
    # Whether the block being read has its comment; whether the last line went on; inside /* */.
    my ($commented, $continues, $inComment, $opening) = (0, 0, 0, 0);
    for my $n (0 .. $#lines) {
        my $code = $lines[$n];
        chomp $code;
        my $blank = $code =~ /^\s*$/;
        my $hasComment = $inComment;
        if ($inComment) {
            next unless $code =~ s{^.*?\*/}{};
            $inComment = 0;
        }
        $code =~ s{"(?:\\.|[^"\\])*"}{""}g;
        $code =~ s{'(?:\\.|[^'\\])*'}{''}g;
        $hasComment = 1 if $code =~ s{/\*.*?\*/}{ }g;
        if ($code =~ s{/\*.*$}{}) { $inComment = 1; $hasComment = 1; }
        $hasComment = 1 if $code =~ s{//.*$}{};
        my $trimmed = $code =~ s/^\s+|\s+$//gr;
        my ($where, $name) = @stack ? @{$stack[-1]} : ('namespace', '');
        my $public = $where eq 'namespace' || $where eq 'public';
        next if $trimmed =~ /^#/;
        if ($trimmed eq '') {
            if ($public) { $commented = $hasComment ? 1 : ($blank ? 0 : $commented); }
            next;
        }
        if ($trimmed =~ /^(public|protected|private)\s*:$/) {
            my $part = $1 eq 'public' ? 'public' : 'private';
            $stack[-1][0] = $part if @stack && $stack[-1][0] =~ /^(public|private)$/;
            $commented = 0 unless $opening;
            next;
        }
        # A template's head is read with the declaration on the next line.
        if ($public && $trimmed =~ /^template\s*<.*>$/) {
            $continues = 0;
            next;
        }
        $opening = 0;
        if ($public && !$continues && $trimmed !~ /^\}/) {
            my $quoted = quotemeta $name;
            my $exempt = $trimmed =~ /^(namespace\b|using namespace\b|friend\b|static_assert\b)/
                || $trimmed =~ /^(class|struct|union|enum(\s+class)?)\s+\w+\s*;$/
                || ($name ne '' && $trimmed =~ /^((explicit|constexpr|inline|virtual)\s+)*~?$quoted\s*\(/)
                || $trimmed =~ /\boperator\s*(=|==|!=|<=>)\s*\(/
                || $trimmed =~ /^(template\s*<[^;{]*>\s*)?[\w:<>,\s*&]*?\b\w+(<[^<>]*>)?::~?\w+\s*\(/;
            if ($hasComment) {
                $commented = 1;
            } elsif (!$commented && !$exempt) {
                print "$file:", $n + 1, ": a public declaration without a comment: $trimmed\n";
                $bad = 1;
                $commented = 1;
            }
        }
        # A declaration that goes on past this line (no ; or brace yet) is read as one with the next line.
        $continues = $trimmed !~ /[;{}:,]$/ || $trimmed =~ /^template\s*<.*>$/ ? 1 : 0;
        $continues = 0 if $trimmed =~ /,$/ && !$public;
        my $rest = $code;
        while ($rest =~ /([{}])/g) {
            if ($1 eq '{') {
                my $before = substr($rest, 0, pos($rest) - 1);
                my @opened = ('code', '', 0);
                if ($before =~ /\bnamespace\s*([\w:]*)\s*$/) {
                    @opened = (($1 eq '' || $1 =~ /detail$/i) ? 'code' : 'namespace', '', 0);
                } elsif ($before =~ /\b(class|struct|union)\s+(\w+)[^()]*$/ && $before !~ /\benum\b/) {
                    @opened = ($public ? ($1 eq 'class' ? 'private' : 'public') : 'private', $2, $commented);
                    $opening = 1;
                } elsif ($opened[0] eq 'namespace') {
                    $commented = 0;
                }
                push @stack, [@opened];
            } else {
                my $closed = pop @stack;
                $commented = $closed->[2] if $closed && $closed->[0] =~ /^(public|private)$/;
            }
        }
    }
}
exit $bad;
