#!/usr/bin/env python3
"""Every path of the source tree that the documentation names exists, so a moved or renamed file
cannot leave a dead reference behind.

Usage: check_paths.py SOURCE_DIR

The documentation is README.md at the top, every Markdown file under docs/ and every README.md in
a folder below the top. What counts as a path of the source tree:
  - a word written as code (`scripts/test.sh`, or in a fenced block) or the target of a link or a
    picture ([notes](docs/windows.md));
  - relative: installed and user paths (/usr/bin/quorvane, ~/.config/..., $XDG_CONFIG_HOME/...,
    %LOCALAPPDATA%\\...) and addresses are not the tree's;
  - its first part names a file or folder at the top of the tree (window/tform1.ui, .ci/run) or,
    in a document below the top, beside the document (platform/linux.sh in tests/e2e/README.md).
    A word without a slash counts when it is a link target or a file at the top (LICENSE), not
    otherwise (quorvane, Quorvane.ini);
  - not a build output: build/, dist/ and obj-*/ are made by builds, not kept in the tree.
It must exist at the top or beside the document. In it, <placeholder> and * stand for any name
(one file must match) and {a,b} for each of a and b.
"""

import fnmatch
import re
import sys
from pathlib import Path

BUILD_OUTPUTS = ("build", "dist", "obj-*", ".git")

CODE_SPAN = re.compile(r"(`+)(.+?)\1")
LINK_TARGET = re.compile(r"\]\(([^)\s]+)")
FENCE = re.compile(r"^\s*(```|~~~)")
# Quotes and brackets before a word in code; those and a sentence's punctuation after it.
LEADING = "\"'(["
TRAILING = "\"'()[],;:.…"


def is_build_output(name):
    return any(fnmatch.fnmatchcase(name, pattern) for pattern in BUILD_OUTPUTS)


def documents(top):
    found = [top / "README.md"] if (top / "README.md").is_file() else []
    found += sorted((top / "docs").rglob("*.md"))
    for readme in sorted(top.rglob("README.md")):
        parts = readme.relative_to(top).parts
        if len(parts) > 1 and parts[0] != "docs" and not is_build_output(parts[0]):
            found.append(readme)
    return found


def references(text):
    """(line number, word, whether it is a link target) for each word in code and each target."""
    in_fence = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            in_fence = not in_fence
        elif in_fence:
            for word in line.split("#", 1)[0].split():
                yield number, word, False
        else:
            for match in CODE_SPAN.finditer(line):
                for word in match.group(2).split():
                    yield number, word, False
            for match in LINK_TARGET.finditer(line):
                yield number, match.group(1), True


def relative_path(word):
    """The word as a relative path, or None when it cannot be one of the tree's."""
    word = word.lstrip(LEADING).rstrip(TRAILING)
    while word.startswith("./"):
        word = word[2:]
    if not word or word[0] in "/~\\-<#" or any(c in word for c in "$%=:"):
        return None
    return word.split("#", 1)[0]


def names_tree_entry(path, base, linked):
    first = path.split("/", 1)[0]
    if is_build_output(first):
        return False
    if "/" not in path and not linked:
        return (base / first).is_file()
    return (base / first).exists()


def expansions(path):
    path = re.sub(r"<[^>]*>", "*", path)
    match = re.search(r"\{([^{}]*)\}", path)
    if not match:
        return [path]
    return [expanded for choice in match.group(1).split(",")
            for expanded in expansions(path[:match.start()] + choice + path[match.end():])]


def exists(base, path):
    return all(any(base.glob(p)) if "*" in p else (base / p).exists() for p in expansions(path))


def dead_references(top):
    dead = []
    for document in documents(top):
        bases = [top] if document.parent == top else [top, document.parent]
        for number, word, linked in references(document.read_text(encoding="utf-8")):
            path = relative_path(word)
            if (path and any(names_tree_entry(path, base, linked) for base in bases)
                    and not any(exists(base, path) for base in bases)):
                dead.append(f"{document.relative_to(top)}:{number}: {path}")
    return dead


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    dead = dead_references(Path(argv[1]).resolve())
    for line in dead:
        print(f"no such file or folder: {line}")
    return 1 if dead else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
