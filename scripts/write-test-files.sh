#!/usr/bin/env bash
# Writes the files the tests' own builders make for the demos, the fixtures
# and the fuzz corpora into their folders, by running each test program's
# file writers (--write-files DIR --writers NAMES) instead of its tests.
# Run it after a change to a builder; git then shows what changed.
# Usage: scripts/write-test-files.sh [BUILD_DIR]   (default build/test, built
#   with the tests: ./test.sh, or cmake --build BUILD_DIR --target PROGRAM...)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
export QT_QPA_PLATFORM=offscreen
failed=0
# program, writers, folder
write() {
  if [ ! -x "$build/bin/$1" ]; then
    echo "no $build/bin/$1" >&2
    failed=1
    return
  fi
  mkdir -p "$3"
  "$build/bin/$1" --write-files "$3" --writers "$2" || failed=1
}
write design_file_tests DesignFileTest.WriteSeedCorpus tests/fuzz/corpus
write design_file_tests EveryKindFile.WriteStoredCopy tests/fixtures/gtz
write template_tests '*' tests/fuzz/corpus-tks
write sizes_tests RuleLibrarySeeds.WriteSeedCorpus tests/fuzz/corpus-srl
write merge_adjust_tests MergeAdjustPieceTest.WriteDemoFile tests/fixtures/gtz
write dart_tool_tests '*.WriteDemoFile' tests/fixtures/gtz
write style_picture_tests PictureFormatsTest.WriteSeedCorpus tests/fuzz/corpus-pictures
write style_picture_tests PictureFormatsTest.WritePaintingBoundFixtures tests/fixtures/pictures
write style_picture_tests PictureFormatsTest.WriteBoundSeedCorpus tests/fuzz/corpus-bound
write style_picture_tests MetafilePlayerTest.WriteWmfSeedCorpus tests/fuzz/corpus-wmf
# The automatic pattern making tests' chart and template: one seed for each
# of two corpora.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
write style_picture_tests AutoPatternSeeds.WriteSeedCorpus "$scratch"
[ -f "$scratch/auto-pattern-123.tks" ] && cp "$scratch/auto-pattern-123.tks" tests/fuzz/corpus-tks/
[ -f "$scratch/auto-pattern.srl" ] && cp "$scratch/auto-pattern.srl" tests/fuzz/corpus-srl/
exit "$failed"
