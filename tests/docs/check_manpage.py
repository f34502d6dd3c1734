#!/usr/bin/env python3
"""A manual page reads cleanly: the tools that read it find nothing to complain about, and each
entry of a tagged list (an option, a key, a file, a message) has its description apart from its
tag.

Usage: check_manpage.py PAGE...

For each page, what would trouble a reader or a packager:
  - mandoc's lint, at every level down to style (lines over 80 columns among them);
  - groff with all its warnings on, as `man -l` renders the page;
  - lexgrog, which reads the NAME line for whatis and apropos;
  - a tag that runs on into its description: .TP takes one line as the tag, so a tag written over
    two lines leaves the second one at the head of the description, which then starts with a small
    letter. Every description here starts with a capital or a digit.
"""

import subprocess
import sys
from html.parser import HTMLParser


def run(command):
    """The command's exit status and what it wrote to either stream."""
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    return done.returncode, (done.stdout + done.stderr).strip()


class TaggedEntries(HTMLParser):
    """(tag, description) of every tagged list entry in mandoc's HTML of a page."""

    def __init__(self):
        super().__init__()
        self.entries = []
        self.inside = None
        self.text = {"dt": "", "dd": ""}

    def handle_starttag(self, tag, attrs):
        if tag in self.text and self.inside is None:
            self.inside = tag
            self.text[tag] = ""

    def handle_endtag(self, tag):
        if tag == self.inside:
            self.inside = None
            if tag == "dd":
                self.entries.append((" ".join(self.text["dt"].split()),
                                     " ".join(self.text["dd"].split())))

    def handle_data(self, data):
        if self.inside:
            self.text[self.inside] += data


def problems(page):
    found = []
    status, output = run(["mandoc", "-T", "lint", "-W", "style", page])
    if status or output:
        found.append(f"mandoc -T lint:\n{output}")
    status, output = run(["groff", "-man", "-ww", "-z", "-Tutf8", page])
    if status or output:
        found.append(f"groff -ww:\n{output}")
    status, output = run(["lexgrog", page])
    if status:
        found.append(f"lexgrog:\n{output}")
    status, html = run(["mandoc", "-T", "html", "-O", "fragment", page])
    parser = TaggedEntries()
    parser.feed(html)
    for tag, description in parser.entries:
        if not description[:1].isupper() and not description[:1].isdigit():
            found.append(f"the tag runs on into its description: {tag!r} / {description[:40]!r}")
    return found


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    failed = False
    for page in argv[1:]:
        for problem in problems(page):
            print(f"{page}: {problem}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
