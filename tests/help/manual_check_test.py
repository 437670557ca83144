#!/usr/bin/python3
"""The manual's build step: the shipped manual builds with its search page,
and a manual with faults fails, naming each fault.

    manual_check_test.py BUILD-MANUAL.PY SOURCE-ROOT
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT, ROOT = sys.argv[1], sys.argv[2]
PAGE = '<!DOCTYPE html><html><head><title>{title}</title><link rel="stylesheet" href="manual.css"></head><body>{body}</body></html>'


def build(source, sources, output):
    return subprocess.run([sys.executable, SCRIPT, source, output, "--sources", sources],
                          capture_output=True, text=True)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class ShippedManual(unittest.TestCase):
    def test_the_shipped_manual_builds_with_a_search_page_that_links_every_page(self):
        with tempfile.TemporaryDirectory() as out:
            result = build(os.path.join(ROOT, "help", "Kelvane"), ROOT, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(out, "search.html"), encoding="utf-8") as f:
                search = f.read()
            pages = [n for n in os.listdir(out) if n.endswith(".html") and n != "search.html"]
            self.assertGreaterEqual(len(pages), 15)
            for page in pages:
                self.assertIn(f'href="{page}', search, page + " is in no entry of the search page")
            # A word of a heading leads to its section.
            self.assertIn('href="audio-editor.html#timing"', search)


class BrokenManual(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        base = self.folder.name
        self.source = os.path.join(base, "manual")
        self.sources = os.path.join(base, "src")
        write(os.path.join(self.source, "manual.css"), "body {}")
        write(os.path.join(self.source, "pictures", "there.png"), "png")
        write(os.path.join(self.source, "index.html"), PAGE.format(title="Contents", body=(
            '<a href="story.html#saving">saving</a> <a href="search.html">search</a> <a href="gone.html">gone</a> '
            '<a href="story.html#nowhere">nowhere</a> <a href="javascript:alert(1)">script</a> '
            '<a href="https://example.org/">web</a>')))
        write(os.path.join(self.source, "story.html"), PAGE.format(title="Stories", body=(
            '<h2 id="saving">Saving</h2><img src="pictures/there.png" alt="ok"><img src="pictures/missing.png" alt="x">'
            '<img src="pictures/there.png">')))
        write(os.path.join(self.source, "island.html"), PAGE.format(title="Island", body="no way here"))
        write(os.path.join(self.sources, "common/widgets/help/HelpTopics.cpp"),
              '{"frmStory", "story.html#saving"},\n{"frmOld", "old.html"},\n')
        write(os.path.join(self.sources, "desk/story/frmStory.h"), "class frmStory : public QWidget {\n};\n")
        write(os.path.join(self.sources, "desk/new/frmNew.h"), "class frmNew;\nclass frmNew : public QDialog {\n};\n")

    def tearDown(self):
        self.folder.cleanup()

    def test_every_fault_is_named_and_nothing_is_built(self):
        out = os.path.join(self.folder.name, "out")
        result = build(self.source, self.sources, out)
        self.assertNotEqual(result.returncode, 0)
        faults = result.stderr
        for expected in ["index.html: link gone.html leads to no file",
                         "index.html: link story.html#nowhere leads to no part of story.html",
                         "index.html: link javascript:alert(1) is neither a page of the manual nor a web address",
                         "story.html: picture pictures/missing.png leads to no file",
                         "story.html: a picture without alt text",
                         "island.html: not reachable from index.html",
                         "desk/new/frmNew.h: the window frmNew has no line",
                         "(frmOld): page old.html leads to no file"]:
            self.assertIn(expected, faults)
        for sound in ["https://example.org", "search.html", "story.html#saving: ", "frmStory has no line"]:
            self.assertNotIn(sound, faults)
        self.assertFalse(os.path.exists(os.path.join(out, "search.html")))

    def test_mended_it_builds(self):
        write(os.path.join(self.source, "index.html"), PAGE.format(title="Contents", body=(
            '<a href="story.html#saving">saving</a> <a href="search.html">search</a> <a href="island.html">i</a>')))
        write(os.path.join(self.source, "story.html"), PAGE.format(title="Stories", body=(
            '<h2 id="saving">Saving <b>stories</b></h2><img src="pictures/there.png" alt="ok">')))
        write(os.path.join(self.sources, "common/widgets/help/HelpTopics.cpp"),
              '{"frmStory", "story.html#saving"},\n{"frmNew", "island.html"},\n')
        out = os.path.join(self.folder.name, "out")
        result = build(self.source, self.sources, out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(out, "search.html"), encoding="utf-8") as f:
            self.assertIn('<a href="story.html#saving">Stories: Saving stories</a>', f.read())
        self.assertTrue(os.path.isfile(os.path.join(out, "pictures", "there.png")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
