#!/usr/bin/python3
"""Builds the station's manual into a folder and checks it.

    build-manual.py SOURCE OUTPUT --sources ROOT

copies the pages, the style sheet and the pictures of SOURCE (help/Kelvane)
into OUTPUT, writes OUTPUT/search.html (an index of the words of the pages'
headings and key terms, each linking to its pages) and fails, naming what is
wrong, when a page cannot be reached from index.html, a link or a picture
leads nowhere (a page, a picture or a "#part" of a page), or a window of the
programs has no page: every window class declared under ROOT (class frm...)
must have a line in the table of help topics, and its page must exist.
"""
import argparse
import html
import html.parser
import os
import re
import shutil
import sys
import urllib.parse

TOPICS = "common/widgets/help/HelpTopics.cpp"
WINDOW_FOLDERS = ("desk", "newscore", "common", "platform", "recovery")
# Pages this script writes itself.
GENERATED = {"search.html"}
# Words too common to index.
STOP = set("""a an and are as at be by can do does for from has have how in into is it its no not of on one or
that the their them then there these this to up was what when where which while who why will with you your
""".split())


class Page(html.parser.HTMLParser):
    """The links, pictures, anchors, title and indexed words of one page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links, self.pictures, self.anchors = [], [], set()
        self.title, self.terms = "", []
        # The section the text is in (the id of the last heading) and each
        # section's heading.
        self.section, self.headings = None, {}
        self._in = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.anchors.add(attrs["id"])
        if tag == "a" and "href" in attrs:
            self.links.append(attrs["href"])
        if tag == "img":
            self.pictures.append(attrs.get("src", ""))
            if not attrs.get("alt"):
                self.pictures.append("<no alt text>")
        if tag in ("h2", "h3") and "id" in attrs:
            self.section = attrs["id"]
            self.headings[self.section] = ""
        if tag == "link" and "href" in attrs:
            self.links.append(attrs["href"])
        self._in.append((tag, attrs.get("id")))

    def handle_endtag(self, tag):
        while self._in:
            if self._in.pop()[0] == tag:
                break

    def handle_data(self, data):
        if not self._in:
            return
        tag = self._in[-1][0]
        if tag == "title":
            self.title += data
        if self.section and any(t in ("h2", "h3") for t, _ in self._in):
            self.headings[self.section] += data
        if tag in ("h1", "h2", "h3", "dt", "b", "kbd", "code", "em"):
            self.terms.append((data, self.section))


def read_pages(source):
    pages = {}
    for name in sorted(os.listdir(source)):
        if name.endswith(".html") and name != "search.html":
            parser = Page()
            with open(os.path.join(source, name), encoding="utf-8") as f:
                parser.feed(f.read())
            pages[name] = parser
    return pages


def topics(root):
    table = {}
    with open(os.path.join(root, TOPICS), encoding="utf-8") as f:
        for window, page in re.findall(r'\{"([\w:]+)",\s*"([^"]+)"\}', f.read()):
            table[window] = page
    return table


def windows(root):
    found = set()
    for folder in WINDOW_FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith(".h"):
                    with open(os.path.join(base, name), encoding="utf-8", errors="replace") as f:
                        for window in re.findall(r"^class (frm\w+)\b[^;]*$", f.read(), re.M):
                            found.add((window, os.path.relpath(os.path.join(base, name), root)))
    return found


def check(source, pages, root):
    faults = []

    def target_ok(page, target, what):
        if re.match(r"^[a-z]+:", target):
            if not target.startswith(("http:", "https:", "mailto:")):
                faults.append(f"{page}: {what} {target} is neither a page of the manual nor a web address")
            return
        path, _, part = target.partition("#")
        file = path or page
        if path in GENERATED and path not in pages:
            return
        if path and not os.path.isfile(os.path.join(source, path)):
            faults.append(f"{page}: {what} {target} leads to no file")
        elif part and file.endswith(".html"):
            if file not in pages or part not in pages[file].anchors:
                faults.append(f"{page}: {what} {target} leads to no part of {file}")

    for name, page in pages.items():
        if not page.title.strip():
            faults.append(f"{name}: no title")
        for link in page.links:
            target_ok(name, link, "link")
        for picture in page.pictures:
            if picture == "<no alt text>":
                faults.append(f"{name}: a picture without alt text")
            else:
                target_ok(name, picture, "picture")
    # Every page reachable from the contents.
    seen, todo = set(), ["index.html"]
    while todo:
        name = todo.pop()
        if name in seen or name not in pages:
            continue
        seen.add(name)
        for link in pages[name].links:
            path = link.partition("#")[0]
            if path.endswith(".html") and not re.match(r"^[a-z]+:", path):
                todo.append(path)
    for name in sorted(set(pages) - seen):
        faults.append(f"{name}: not reachable from index.html")
    # Every window has a page.
    table = topics(root)
    bare = {w.split("::")[-1] for w in table}
    for window, header in sorted(windows(root)):
        if window not in bare:
            faults.append(f"{header}: the window {window} has no line in {TOPICS}")
    for window, page in sorted(table.items()):
        target_ok(f"{TOPICS} ({window})", page, "page")
    return faults


def search_page(pages):
    index = {}
    for name, page in pages.items():
        for text, part in page.terms:
            for word in re.findall(r"[A-Za-z][A-Za-z0-9'-]{2,}", text):
                word = word.lower().strip("'-")
                if word in STOP or len(word) < 3:
                    continue
                target = name + ("#" + part if part else "")
                index.setdefault(word, set()).add(target)
    out = ['<!DOCTYPE html>', '<html lang="en"><head><meta charset="utf-8">',
           '<title>Search the manual</title><link rel="stylesheet" href="manual.css"></head><body>',
           '<p class="nav"><a href="index.html">Contents</a></p>', '<h1>Search the manual</h1>',
           '<p>Every word of the manual\'s headings and key terms, with the pages that explain it. Press Ctrl+F '
           'to find a word on this page, then follow its links.</p>']
    letters = sorted({w[0] for w in index})
    out.append('<p class="letters">' + " ".join(f'<a href="#{l}">{l.upper()}</a>' for l in letters) + "</p>")
    out.append("<dl class=\"search\">")
    current = None
    for word in sorted(index):
        if word[0] != current:
            current = word[0]
            out.append(f'<dt class="letter" id="{current}">{current.upper()}</dt>')
        links = []
        for target in sorted(index[word]):
            page = target.partition("#")[0]
            label = pages[page].title.strip()
            if "#" in target:
                label += ": " + pages[page].headings[target.partition("#")[2]].strip()
            links.append(f'<a href="{html.escape(target)}">{html.escape(label)}</a>')
        out.append(f"<dt>{html.escape(word)}</dt><dd>{', '.join(links)}</dd>")
    out.append("</dl></body></html>")
    return "\n".join(out) + "\n"


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("source")
    arguments.add_argument("output")
    arguments.add_argument("--sources", required=True, help="the programs' source tree")
    options = arguments.parse_args()
    pages = read_pages(options.source)
    faults = check(options.source, pages, options.sources)
    if faults:
        print("The manual has faults:", file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
        return 1
    os.makedirs(options.output, exist_ok=True)
    for base, _, files in os.walk(options.source):
        for name in files:
            origin = os.path.join(base, name)
            target = os.path.join(options.output, os.path.relpath(origin, options.source))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(origin, target)
    with open(os.path.join(options.output, "search.html"), "w", encoding="utf-8") as f:
        f.write(search_page(pages))
    # The search page's own links, checked like the others.
    built = read_pages(options.output)
    built["search.html"] = Page()
    with open(os.path.join(options.output, "search.html"), encoding="utf-8") as f:
        built["search.html"].feed(f.read())
    faults = [f for f in check(options.output, built, options.sources) if f.startswith("search.html")]
    for fault in faults:
        print("  " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
