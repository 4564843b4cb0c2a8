#!/usr/bin/env bash
# Checks that a change only touched the layout of C++ sources: for every C++ file that differs
# between BEFORE and AFTER, the token stream of both versions is compared with all white space
# removed. Prints each file whose tokens differ and exits non-zero if there is any.
#
# Usage: scripts/compare_tokens.sh [--comments] [--verbose] BEFORE [AFTER]
#   BEFORE      a git revision (commit, branch, tag, HEAD~1, ...)
#   AFTER       a git revision; without it the working tree (tracked files) is used
#   --comments  keep comments in the token stream too (g++ -C): then any change to the text of
#               a comment counts as well, except changes of its white space
#   --verbose   for each differing file, show where the two token streams part
#
# How a version is turned into its token stream:
#   1. backslash-newline pairs are spliced away (translation phase 2; g++ -fpreprocessed does
#      not do it, and clang-format may move the backslashes of a multi-line #define);
#   2. "#pragma once" lines are turned into a plain marker line, since g++ drops the first
#      "#pragma once" of its main file;
#   3. g++ -fpreprocessed -dD -E -P -x c++ -: no macro expansion and no #include processing,
#      comments removed (kept with --comments), #define / #include / #pragma / #if lines kept;
#   4. every white-space character is removed.
# Exit status: 0 all token streams equal, 1 some differ (or a file was added or deleted),
# 2 usage error or a file g++ could not read.

set -u -o pipefail

keep_comments=0
verbose=0
while [ $# -gt 0 ]; do
    case "$1" in
        --comments) keep_comments=1; shift ;;
        --verbose|-v) verbose=1; shift ;;
        -h|--help) sed -n '2,24p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        --) shift; break ;;
        -*) echo "unknown option: $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 [--comments] [--verbose] BEFORE [AFTER]" >&2
    exit 2
fi
before=$1
after=${2:-}

top=$(git rev-parse --show-toplevel 2>/dev/null) || { echo "not inside a git work tree" >&2; exit 2; }
cd "$top" || exit 2
git rev-parse --verify --quiet "$before^{commit}" >/dev/null || { echo "bad revision: $before" >&2; exit 2; }
if [ -n "$after" ]; then
    git rev-parse --verify --quiet "$after^{commit}" >/dev/null || { echo "bad revision: $after" >&2; exit 2; }
fi

cxx=${CXX_FOR_TOKENS:-g++}
command -v "$cxx" >/dev/null || { echo "$cxx not found" >&2; exit 2; }
cxx_flags=(-fpreprocessed -dD -E -P -w -std=c++17 -x c++)
[ "$keep_comments" = 1 ] && cxx_flags+=(-C)

work=$(mktemp -d "${TMPDIR:-/tmp}/format-tokens.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT

# tokens <file-with-source> <output>: writes the white-space-free token stream.
tokens() {
    perl -0777 -pe 's/\\\r?\n//g; s/^[ \t]*#[ \t]*pragma[ \t]+once\b.*$/__format_tokens_pragma_once__/mg' \
        "$1" >"$work/spliced" || return 1
    "$cxx" "${cxx_flags[@]}" - <"$work/spliced" >"$work/pp" 2>"$work/pp.err" || {
        cat "$work/pp.err" >&2
        return 1
    }
    tr -d '[:space:]' <"$work/pp" >"$2"
}

# Where two token streams part, with some context.
show_difference() {
    local at
    at=$(cmp "$1" "$2" 2>/dev/null | sed -n 's/.* byte \([0-9]*\),.*/\1/p')
    [ -n "$at" ] || at=$(($(wc -c <"$1") < $(wc -c <"$2") ? $(wc -c <"$1") + 1 : $(wc -c <"$2") + 1))
    local from=$((at > 60 ? at - 60 : 1))
    printf '    before: ...%s...\n' "$(tail -c +"$from" "$1" | head -c 140)"
    printf '    after:  ...%s...\n' "$(tail -c +"$from" "$2" | head -c 140)"
}

range=("$before")
[ -n "$after" ] && range+=("$after")
patterns=('*.h' '*.hh' '*.hpp' '*.hxx' '*.h++' '*.inl' '*.ipp' '*.c' '*.cc' '*.cpp' '*.cxx' '*.c++')

checked=0
differing=0
unpaired=0
failed=0
while IFS= read -r -d '' status && IFS= read -r -d '' path; do
    case "$status" in
        A*) echo "added (no BEFORE version): $path"; unpaired=$((unpaired + 1)); continue ;;
        D*) echo "deleted (no AFTER version): $path"; unpaired=$((unpaired + 1)); continue ;;
    esac
    if ! git cat-file blob "$before:$path" >"$work/before.src" 2>/dev/null; then
        echo "cannot read $before:$path" >&2; failed=$((failed + 1)); continue
    fi
    if [ -n "$after" ]; then
        if ! git cat-file blob "$after:$path" >"$work/after.src" 2>/dev/null; then
            echo "cannot read $after:$path" >&2; failed=$((failed + 1)); continue
        fi
    else
        if ! cat -- "$path" >"$work/after.src" 2>/dev/null; then
            echo "cannot read $path" >&2; failed=$((failed + 1)); continue
        fi
    fi
    if ! tokens "$work/before.src" "$work/before.tok"; then
        echo "g++ failed on $before:$path" >&2; failed=$((failed + 1)); continue
    fi
    if ! tokens "$work/after.src" "$work/after.tok"; then
        echo "g++ failed on ${after:-working tree}:$path" >&2; failed=$((failed + 1)); continue
    fi
    checked=$((checked + 1))
    if ! cmp -s "$work/before.tok" "$work/after.tok"; then
        echo "tokens differ: $path"
        [ "$verbose" = 1 ] && show_difference "$work/before.tok" "$work/after.tok"
        differing=$((differing + 1))
    fi
done < <(git diff -z --no-renames --no-ext-diff --name-status "${range[@]}" -- "${patterns[@]}")

echo "compared $checked changed file(s): $differing with differing tokens;" \
    "$unpaired added or deleted; $failed unreadable" >&2
[ "$failed" -gt 0 ] && exit 2
[ $((differing + unpaired)) -gt 0 ] && exit 1
exit 0
