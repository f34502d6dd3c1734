#!/usr/bin/env python3
"""What check_paths.py takes for a path of the source tree, on a small tree of its own: each case
is a line of a document and whether the checker must report it."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import check_paths  # noqa: E402

TREE = ["LICENSE", "scripts/test.sh", "docs/windows.md", "tests/e2e/lib.sh",
        "tests/e2e/platform/linux.sh", "resources/images/icon16.png",
        "resources/images/icon32.png"]

# (document, line, reported)
CASES = [
    ("README.md", "Run `scripts/test.sh`.", False),
    ("README.md", "Run `scripts/tests.sh`.", True),
    ("README.md", "See [the notes](docs/windows.md#size).", False),
    ("README.md", "See [the notes](docs/linux.md).", True),
    ("README.md", "![face](docs/face.png)", True),
    ("README.md", "```sh\nbash scripts/gone.sh --all  # then scripts/test.sh\n```", True),
    ("README.md", "`scripts/` is a folder; `linux/` names no folder at the top.", False),
    ("README.md", "`LICENSE`, `quorvane`, `Quorvane.ini`, `CMakeLists.txt`", False),
    ("README.md", "Installed: `/usr/bin/quorvane`, `~/.config/x`, `$XDG_CONFIG_HOME/quorvane`.",
     False),
    ("README.md", "Built: `build/windows/quorvane.exe`, `dist/quorvane_<version>_amd64.deb`.",
     False),
    ("README.md", "Icons `resources/images/icon{16,32}.png`.", False),
    ("README.md", "Icons `resources/images/icon{16,64}.png`.", True),
    ("README.md", "Scenarios `tests/e2e/*.sh`, pictures `resources/images/<name>.png`.", False),
    ("README.md", "Scenarios `tests/e2e/*.py`.", True),
    ("README.md", "Scenarios `tests/e2e/<name>.py`.", True),
    ("tests/e2e/README.md", "The driver `platform/linux.sh`, loaded by `lib.sh`.", False),
    ("tests/e2e/README.md", "The driver `platform/wine.sh`.", True),
]


class CheckPaths(unittest.TestCase):
    def test_cases(self):
        for document, line, reported in CASES:
            with self.subTest(line=line), tempfile.TemporaryDirectory() as folder:
                top = Path(folder)
                for name in TREE:
                    (top / name).parent.mkdir(parents=True, exist_ok=True)
                    (top / name).touch()
                (top / document).write_text(line + "\n", encoding="utf-8")
                self.assertEqual(bool(check_paths.dead_references(top)), reported)


if __name__ == "__main__":
    unittest.main()
