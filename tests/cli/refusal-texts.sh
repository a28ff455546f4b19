#!/bin/sh
# The command-line programs give a reason in the program's own words when they
# refuse a file or a save: each case runs a program, expects its exit code and
# a line of its standard error, and finds no internal name outside the log's
# "vl: " lines.
# usage: refusal-texts.sh GTZ_ROUNDTRIP TKS_RENDER SOURCE_DIR WORK_DIR OLD_RENDER
set -u
roundtrip=$1 render=$2 src=$3 work=$4 oldrender=$5
rm -rf "$work" && mkdir -p "$work" || exit 1
head -c 300 "$src/tests/fuzz/corpus/rich.gtz" > "$work/cut.gtz"
head -c 100 "$src/tests/fuzz/corpus-tks/block-123.tks" > "$work/cut.tks"
failed=0
check() {  # name, expected exit, expected line, command...
    name=$1 want=$2 line=$3
    shift 3
    "$@" > /dev/null 2> "$work/err"
    got=$?
    if [ "$got" -ne "$want" ]; then echo "$name: exit $got, not $want"; failed=1; fi
    if ! grep -qxF "$line" "$work/err"; then echo "$name: no line \"$line\" in:"; cat "$work/err"; failed=1; fi
    if grep -v '^vl: ' "$work/err" | grep -qE '[A-Z][A-Za-z]*::[A-Za-z]'; then
        echo "$name: an internal name is shown:"; cat "$work/err"; failed=1
    fi
}
check "design file cut short" 1 "This file ends early: it is incomplete or damaged and cannot be read." \
    "$roundtrip" "$work/cut.gtz" "$work/out.gtz"
check "design file missing" 2 "The file was not found." "$roundtrip" "$work/none.gtz" "$work/out.gtz"
check "save into no folder" 2 "Error saving the file!" \
    "$roundtrip" "$src/tests/fuzz/corpus/rich.gtz" "$work/no/such/out.gtz"
check "save past the file-size limit" 2 "The disk is full." \
    sh -c 'ulimit -f 1; exec "$@"' sh "$roundtrip" "$src/tests/fixtures/gtz/every-kind.gtz" "$work/big.gtz"
check "template cut short" 2 "This drafting template is damaged or incomplete and cannot be read." \
    "$render" "$work/cut.tks" "$work/out.png"
check "template missing" 2 "The file was not found." "$render" "$work/none.tks" "$work/out.png"
check "a design file is no template" 2 "This drafting template is damaged or incomplete and cannot be read." \
    "$render" "$src/tests/fuzz/corpus/rich.gtz" "$work/out.png"
# The round trip reads as File › Open: a template and an oldest file convert,
# a damaged oldest file is refused in its words, and what a conversion left
# out is said.
check "template opens with what it left out" 0 "Piece \"Front\": 4 notch(es) that could not be placed" \
    "$roundtrip" "$src/tests/fuzz/corpus-tks/notches-123.tks" "$work/out.gtz"
check "oldest file damaged" 1 "This old design file is damaged or incomplete and cannot be read." \
    "$roundtrip" "$src/tests/fuzz/corpus-old/points-158" "$work/out.gtz"
check "oldest file opens with what it left out" 0 "Piece \"Front\": 1 notch(es) that could not be placed" \
    "$roundtrip" "$src/tests/fuzz/corpus-old/convert-164-early-notch-left-out" "$work/out.gtz"
# old-render names the reason of every refusal: the reader's, else the program's.
check "old-render: a design file is no old file" 2 "$src/tests/fuzz/corpus/rich.gtz: Unknown file!" \
    "$oldrender" "$src/tests/fuzz/corpus/rich.gtz" "$work/out.png"
check "old-render: file missing" 2 "The file was not found." "$oldrender" "$work/none.old" "$work/out.png"
for seed in "$src"/tests/fuzz/corpus-old/*; do
    for length in 4 100 0; do
        if [ "$length" -eq 0 ]; then cp "$seed" "$work/seed"; else head -c "$length" "$seed" > "$work/seed"; fi
        "$oldrender" "$work/seed" "$work/out.png" > /dev/null 2> "$work/err"
        if [ $? -eq 2 ] && ! grep -v '^vl: ' "$work/err" | grep -q ': [^ ]'; then
            echo "old-render: no reason for $seed cut at $length:"; cat "$work/err"; failed=1
        fi
    done
done
[ -e "$work/big.gtz" ] && { echo "a refused save left a file"; failed=1; }
if [ $failed -eq 0 ]; then echo "12 passed, 0 failed"; fi
exit $failed
