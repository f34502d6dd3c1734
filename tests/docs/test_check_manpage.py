#!/usr/bin/env python3
"""What check_manpage.py reports, on small pages of its own: each case is a page and whether the
checker must find something wrong with it."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import check_manpage  # noqa: E402

HEAD = '.TH CLOCK 1 "2026-01-01" "Clock 1.0" "User Commands"\n.SH NAME\nclock \\- shows the time\n'
FILES = ".SH FILES\n.TP\n{tag}\n{body}\n"

# (what the page shows, the page, reported)
CASES = [
    ("a clean page", HEAD + FILES.format(tag=".I clock.ini", body="The options."), False),
    ("a tag over two lines", HEAD + FILES.format(tag=".I clock.ini\nbeside the program",
                                                 body="The options."), True),
    ("a tag on one line", HEAD + FILES.format(tag='.IR clock.ini " beside the program"',
                                              body="The options."), False),
    ("a line over 80 columns", HEAD + ".SH DESCRIPTION\n" + "word " * 20 + "\n", True),
    ("no NAME line for whatis", '.TH CLOCK 1 "2026-01-01"\n.SH DESCRIPTION\nA clock.\n', True),
    ("an unknown macro", HEAD + ".SH DESCRIPTION\n.XY A clock.\n", True),
]


class CheckManpage(unittest.TestCase):
    def test_cases(self):
        for name, page, reported in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = Path(folder) / "clock.1"
                path.write_text(page, encoding="utf-8")
                self.assertEqual(bool(check_manpage.problems(str(path))), reported,
                                 check_manpage.problems(str(path)))


if __name__ == "__main__":
    unittest.main()
