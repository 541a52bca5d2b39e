#!/usr/bin/env python3
"""scripts/help_pages.py on a small help folder with a German pack beside the
English help: the pack's pages land in its own folder with its own contents,
index and alias file, its links to pages it does not translate lead to the
English ones, and --check sees a pack page that differs from its source."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "help_pages.py")

ENGLISH = """@page index.html Help
The start page.

@page topics/a.html Windows A
@group Windows
@topic one The first window
@ids HIDD_A
See [[topics/b.html#two|the second window]].

@page topics/b.html Windows B
@group Windows
@topic two The second window
@ids HIDD_B
Its controls.
"""

GERMAN = """@page index.html Hilfe
Die Startseite.

@page topics/a.html Fenster A
@group Fenster
@topic one Das erste Fenster
@ids HIDD_A
Siehe [[topics/b.html#two|das zweite Fenster]] und [[topics/a.html#one|dieses]].
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def aliases(path):
    return dict(line.split("=", 1) for line in read(path).splitlines())


class HelpPages(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.help = self.scratch.name
        write(os.path.join(self.help, "source", "00.txt"), ENGLISH)
        write(os.path.join(self.help, "de", "source", "00.txt"), GERMAN)
        write(os.path.join(self.help, "help.css"), "body { }\n")

    def tearDown(self):
        self.scratch.cleanup()

    def run_script(self, *args):
        return subprocess.run([sys.executable, SCRIPT, "--help-dir", self.help, *args],
                              capture_output=True, text=True, timeout=60)

    def test_a_packs_pages_and_alias_file_stand_beside_the_english_ones(self):
        self.assertEqual(self.run_script().returncode, 0)
        german = aliases(os.path.join(self.help, "KalvixDE.ali"))
        english = aliases(os.path.join(self.help, "KalvixEN.ali"))
        self.assertEqual(german["HIDD_A"], "de/topics/a.html#one")
        self.assertEqual(german["HIDD_HELP_START"], "de/index.html")
        self.assertEqual(german["HIDD_HELP_INDEX"], "de/helpindex.html")
        # Left to the English help, which the program reads after the pack's.
        self.assertNotIn("HIDD_B", german)
        self.assertEqual(english["HIDD_A"], "topics/a.html#one")
        self.assertEqual(english["HIDD_HELP_START"], "index.html")
        for page in ("de/index.html", "de/topics/a.html", "de/contents.html", "de/helpindex.html"):
            self.assertTrue(os.path.isfile(os.path.join(self.help, page)), page)
        self.assertIn("Fenster A", read(os.path.join(self.help, "de", "contents.html")))
        self.assertNotIn("Fenster", read(os.path.join(self.help, "contents.html")))

    def test_every_link_of_every_page_leads_to_a_page_and_place_there(self):
        self.assertEqual(self.run_script().returncode, 0)
        checked = 0
        for folder, _, names in os.walk(self.help):
            for name in names:
                if not name.endswith(".html"):
                    continue
                page = os.path.join(folder, name)
                for href in re.findall(r'href="([^"]+)"', read(page)):
                    target, _, anchor = href.partition("#")
                    path = os.path.normpath(os.path.join(folder, target)) if target else page
                    self.assertTrue(os.path.isfile(path), f"{page} links to {href}")
                    if anchor:
                        self.assertIn(f'id="{anchor}"', read(path), f"{page} links to {href}")
                    checked += 1
        self.assertGreater(checked, 0)
        a = read(os.path.join(self.help, "de", "topics", "a.html"))
        # Not translated: the English page; translated: the pack's own.
        self.assertIn('href="../../topics/b.html#two"', a)
        self.assertIn('href="a.html#one"', a)
        self.assertIn('href="../../help.css"', a)
        self.assertIn('href="../index.html">Help start page', a)

    def test_check_names_a_pack_page_that_differs_from_its_source(self):
        self.assertEqual(self.run_script().returncode, 0)
        self.assertEqual(self.run_script("--check").returncode, 0)
        write(os.path.join(self.help, "de", "source", "00.txt"), GERMAN.replace("Die Startseite.", "Neu."))
        checked = self.run_script("--check")
        self.assertEqual(checked.returncode, 1)
        self.assertIn("de/index.html", checked.stderr)
        self.assertNotIn("topics/b.html", checked.stderr)


if __name__ == "__main__":
    unittest.main()
