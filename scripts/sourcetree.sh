# shellcheck shell=bash
# What the scripts know about a source tree of the clock, with git or without it (a source
# tarball, a machine where git is not installed). Sourced; needs bash.
#
#   source_files ROOT
#       The tree's files as they are on disk, paths relative to ROOT, each ended by a NUL, sorted.
#       In a git work tree: the files git tracks or would add (what it ignores left out), without
#       those deleted from the work tree. Elsewhere: every file and link below ROOT but .git and
#       what ROOT/.gitignore names (the build folders, dist/, ...), so both give the same list.
#   source_date_epoch ROOT
#       The release date for reproducible builds, in seconds: SOURCE_DATE_EPOCH when set, else the
#       last commit's time in a git work tree, else the date of debian/changelog's latest entry.
#   build_version BUILD_DIR
#       The program's version as CMake configured it in BUILD_DIR (project() in CMakeLists.txt).

# ROOT is the top of a git work tree and git is there to read it.
source_tree_in_git() {
    command -v git >/dev/null 2>&1 || return 1
    local top
    top=$(git -C "$1" rev-parse --show-toplevel 2>/dev/null) || return 1
    [[ "$top" == "$(cd "$1" && pwd -P)" ]]
}

source_files() {
    local root=$1
    if source_tree_in_git "$root"; then
        git -C "$root" ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do
                if [[ -e "$root/$file" || -L "$root/$file" ]]; then printf '%s\0' "$file"; fi
            done | LC_ALL=C sort -z
        return
    fi
    local -a ignored
    source_ignored_tests "$root/.gitignore" ignored || return 1
    (cd "$root" && find . \( -path ./.git "${ignored[@]}" \) -prune -o \( -type f -o -type l \) \
        -printf '%P\0') | LC_ALL=C sort -z
}

# source_ignored_tests GITIGNORE ARRAY: fills ARRAY with find(1) tests, each "-o ( ... )", that
# match what the lines of GITIGNORE name. Its lines are plain patterns: "/name" at the top of the
# tree only, "name" at any depth, a trailing "/" for folders alone. Negation ("!") is not
# understood: that fails, rather than list files the patterns meant to leave out.
source_ignored_tests() {
    local -n tests=$2
    local line pattern
    tests=()
    [[ -f "$1" ]] || return 0
    while IFS= read -r line || [[ -n "$line" ]]; do
        [[ "$line" =~ ^[[:space:]]*$ || "$line" == \#* ]] && continue
        [[ "$line" =~ ^(.*[^[:space:]])[[:space:]]*$ ]] && pattern=${BASH_REMATCH[1]}
        if [[ "$pattern" == !* ]]; then
            echo "$1: negated pattern not understood: $pattern" >&2
            return 1
        fi
        tests+=(-o \()
        if [[ "$pattern" == */ ]]; then
            pattern=${pattern%/}
            tests+=(-type d)
        fi
        if [[ "$pattern" == */* ]]; then
            tests+=(-path "./${pattern#/}")
        else
            tests+=(-name "$pattern")
        fi
        tests+=(\))
    done <"$1"
}

source_date_epoch() {
    local root=$1
    if [[ -n "${SOURCE_DATE_EPOCH:-}" ]]; then
        printf '%s\n' "$SOURCE_DATE_EPOCH"
    elif source_tree_in_git "$root"; then
        git -C "$root" log -1 --format=%ct
    else
        dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp
    fi
}

build_version() {
    local version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt" 2>/dev/null)
    if [[ -z "$version" ]]; then
        echo "no version in $1/CMakeCache.txt" >&2
        return 1
    fi
    printf '%s\n' "$version"
}
