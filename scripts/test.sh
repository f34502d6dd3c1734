#!/usr/bin/env bash
# Installs what the tests need, checks the formatting and the shell scripts, builds everything
# with warnings as errors and runs every test (unit, widget and end-to-end), then all of them again
# under sanitizers, then fuzzes the settings file's parsers for about a minute. Exits non-zero on
# any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/sourcetree.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

# The source's files, from git or, in a tree without it, from the disk (scripts/sourcetree.sh).
mapfile -d '' -t files < <(source_files .)
if ((${#files[@]} == 0)); then
    echo "no source files found" >&2
    exit 1
fi

echo "== formatting"
sources=()
for file in "${files[@]}"; do
    [[ "$file" == *.cpp || "$file" == *.h || "$file" == *.c ]] && sources+=("$file")
done
clang-format --dry-run --Werror "${sources[@]}"

# Every shell script of the repository: the files named *.sh and those that start with a shell's
# #! line. Sourced files are followed from the scripts that source them (-x).
echo "== shell scripts"
scripts=()
for file in "${files[@]}"; do
    if [[ "$file" == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*\b(ba|da)?sh\b'; then
        scripts+=("$file")
    fi
done
shellcheck --external-sources "${scripts[@]}"

# Each purpose builds in a folder of its own under build/, from its preset in CMakePresets.json,
# so this script and scripts/run.sh never rebuild each other's way.
echo "== build"
cmake --preset test
cmake --build --preset test

echo "== tests"
ctest --preset test --parallel "$(nproc)"

# The same tests once more on a build with AddressSanitizer and UndefinedBehaviorSanitizer, the
# end-to-end ones included, so memory errors and undefined behaviour fail the run (the sanitizer
# options are part of each test's environment in that build).
echo "== tests under sanitizers"
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize --parallel "$(nproc)"

# The settings file's text layer and integer parser under libFuzzer with AddressSanitizer and
# UBSan, from the seed corpus in tests/fuzz/corpus, for about a minute in all. A fault fails the
# run and leaves its input in the corpus folder to commit (see tests/fuzz/run.sh).
echo "== fuzzing"
cmake --preset fuzz
cmake --build --preset fuzz
bash tests/fuzz/run.sh build/fuzz 60
