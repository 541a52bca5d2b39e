#!/usr/bin/env python3
"""Writes the program's help pages and alias file from their sources.

The sources (kalvix/app/program/Help/source/*.txt, one file a group of
windows or of the guide) hold the text; this script writes each page, the
contents shown beside every page (contents.html), the help's index
(helpindex.html) and the alias file (KalvixEN.ali) that maps each window's
topic name to its page and anchor. The written files are kept in the tree
beside the sources, so the program folder and the package carry plain pages.

    scripts/help_pages.py            write the pages (English, then each pack)
    scripts/help_pages.py --check    fail when a page differs from its source
    scripts/help_pages.py --help-dir DIR   the help of another folder

A language's help beside the English one lies in a folder of its own, named
after the language's help file in lower case ("de" for "KalvixDE.chm"), with
its sources in de/source/ written the same way, their paths as the English
ones' ("topics/survey.html"). Its pages go to de/, its alias file beside the
English one (KalvixDE.ali, its topics naming de/ pages), and the program
reads that file first and the English one for every topic the pack leaves
out. A link to a page the pack does not have leads to the English page.

A source file is a series of blocks:

    @page guide/start.html Getting started      a page and its title
    @group User's guide                          its group in the contents
    @topic anchor Heading                        a section of the page
    @ids HIDD_A HIDD_B                           the topic names it answers
                                                 (under @page: the page's own)

The text under them: paragraphs separated by blank lines, "## Sub-heading",
"- item" lists, "1. step" numbered steps, "Name :: meaning" rows of a table
of controls, "! note" remarks; [[page.html#anchor|text]] links to another
page of the help (paths from the help folder), **bold** words.
"""
import argparse
import html
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_HELP = os.path.join(HERE, "..", "kalvix", "app", "program", "Help")


class Topic:
    def __init__(self, anchor, title):
        self.anchor = anchor
        self.title = title
        self.ids = []
        self.lines = []


class Page:
    def __init__(self, path, title, source):
        self.path = path
        self.title = title
        self.group = ""
        self.source = source
        self.ids = []
        self.lines = []
        self.topics = []


def read_sources(folder):
    pages = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt"):
            continue
        page = None
        topic = None
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.rstrip("\n")
                where = f"{name}:{number}"
                if line.startswith("@page "):
                    path, _, title = line[6:].strip().partition(" ")
                    page = Page(path, title.strip(), where)
                    topic = None
                    pages.append(page)
                elif line.startswith("@group "):
                    page.group = line[7:].strip()
                elif line.startswith("@topic "):
                    anchor, _, title = line[7:].strip().partition(" ")
                    topic = Topic(anchor, title.strip())
                    page.topics.append(topic)
                elif line.startswith("@ids "):
                    if page is None:
                        sys.exit(f"{where}: @ids before the first @page")
                    (topic or page).ids.extend(line[5:].split())
                elif line.startswith("@"):
                    sys.exit(f"{where}: unknown line {line!r}")
                elif page is None:
                    if line.strip():
                        sys.exit(f"{where}: text before the first @page")
                else:
                    (topic.lines if topic else page.lines).append(line)
    return pages


def relative(target, page_path):
    base = os.path.dirname(page_path)
    path, _, anchor = target.partition("#")
    rel = os.path.relpath(path, base or ".") if path else ""
    return rel + ("#" + anchor if anchor else "")


def inline(text, page_path):
    out = []
    pos = 0
    for m in re.finditer(r"\[\[([^|\]]+)\|([^\]]+)\]\]", text):
        out.append(html.escape(text[pos:m.start()], quote=False))
        href = m.group(1)
        if not re.match(r"^[a-z]+:", href):
            href = relative(href, page_path)
        out.append(f'<a href="{html.escape(href)}">{html.escape(m.group(2), quote=False)}</a>')
        pos = m.end()
    out.append(html.escape(text[pos:], quote=False))
    joined = "".join(out)
    return re.sub(r"\*\*(.+?)\*\*", r"<b>\1</b>", joined)


def render_body(lines, page_path):
    out = []
    para = []
    kind = None  # the open block: ul, ol, table

    def close():
        nonlocal kind
        if para:
            out.append("<p>" + inline(" ".join(para), page_path) + "</p>")
            para.clear()
        if kind == "table":
            out.append("</table>")
        elif kind:
            out.append(f"</{kind}>")
        kind = None

    def open_block(wanted):
        nonlocal kind
        if para:
            close()
        if kind != wanted:
            close()
            if wanted == "table":
                out.append('<table border="1" cellspacing="0" cellpadding="4">')
            else:
                out.append(f"<{wanted}>")
            kind = wanted

    for line in lines:
        stripped = line.strip()
        if not stripped:
            close()
        elif stripped.startswith("## "):
            close()
            out.append(f"<h3>{inline(stripped[3:], page_path)}</h3>")
        elif stripped.startswith("- "):
            open_block("ul")
            out.append(f"<li>{inline(stripped[2:], page_path)}</li>")
        elif re.match(r"^\d+\. ", stripped):
            open_block("ol")
            out.append(f"<li>{inline(stripped.split(' ', 1)[1], page_path)}</li>")
        elif " :: " in stripped:
            open_block("table")
            name, _, meaning = stripped.partition(" :: ")
            out.append(f"<tr><td><b>{inline(name, page_path)}</b></td><td>{inline(meaning, page_path)}</td></tr>")
        elif stripped.startswith("! "):
            close()
            out.append(f'<p class="note"><b>Note:</b> {inline(stripped[2:], page_path)}</p>')
        elif kind in ("ul", "ol") and out and out[-1].endswith("</li>") and line.startswith("  "):
            out[-1] = out[-1][:-5] + " " + inline(stripped, page_path) + "</li>"
        else:
            if kind:
                close()
            para.append(stripped)
    close()
    return out


LINK = re.compile(r"\[\[([^|\]]+)\|")


def page_html(page, css, home, index):
    parts = [
        "<!DOCTYPE html>",
        "<html><head><meta charset=\"utf-8\">",
        f"<title>{html.escape(page.title, quote=False)}</title>",
        f'<link rel="stylesheet" href="{relative(css, page.path)}">',
        "</head><body>",
        f"<h1>{html.escape(page.title, quote=False)}</h1>",
    ]
    parts += render_body(page.lines, page.path)
    if len(page.topics) > 1:
        parts.append("<p>On this page:</p><ul>")
        for t in page.topics:
            parts.append(f'<li><a href="#{t.anchor}">{html.escape(t.title, quote=False)}</a></li>')
        parts.append("</ul>")
    for t in page.topics:
        parts.append(f'<h2 id="{t.anchor}"><a name="{t.anchor}"></a>{html.escape(t.title, quote=False)}</h2>')
        parts += render_body(t.lines, page.path)
    if page.path != home:
        parts.append(f'<hr><p><a href="{relative(home, page.path)}">Help start page</a> &middot; '
                     f'<a href="{relative(index, page.path)}">Index</a></p>')
    parts.append("</body></html>")
    return "\n".join(parts) + "\n"


def contents_html(pages, folder, home):
    here = folder + "contents.html"
    parts = ["<!DOCTYPE html>", "<html><head><meta charset=\"utf-8\"><title>Contents</title>",
             f'<link rel="stylesheet" href="{relative("help.css", here)}"></head><body>', "<h3>Contents</h3>",
             f'<p><a href="{relative(home, here)}">Start page</a><br>'
             f'<a href="{relative(folder + "helpindex.html", here)}">Index</a></p>']
    groups = []
    for p in pages:
        if p.group and p.group not in groups:
            groups.append(p.group)
    for g in groups:
        parts.append(f"<p><b>{html.escape(g, quote=False)}</b><br>")
        parts.append("<br>\n".join(f'<a href="{relative(p.path, here)}">{html.escape(p.title, quote=False)}</a>'
                                   for p in pages if p.group == g))
        parts.append("</p>")
    parts.append("</body></html>")
    return "\n".join(parts) + "\n"


def index_html(pages, folder, home):
    here = folder + "helpindex.html"
    entries = []
    for p in pages:
        if p.path == home:
            continue
        entries.append((p.title, relative(p.path, here)))
        for t in p.topics:
            entries.append((t.title, f"{relative(p.path, here)}#{t.anchor}"))
    entries.sort(key=lambda e: (e[0].lower(), e[1]))
    parts = ["<!DOCTYPE html>", "<html><head><meta charset=\"utf-8\"><title>Index of the help</title>",
             f'<link rel="stylesheet" href="{relative("help.css", here)}"></head><body>', "<h1>Index of the help</h1>"]
    letter = None
    for title, href in entries:
        first = title[:1].upper()
        if first != letter:
            if letter is not None:
                parts.append("</ul>")
            parts.append(f"<h3>{html.escape(first, quote=False)}</h3><ul>")
            letter = first
        parts.append(f'<li><a href="{href}">{html.escape(title, quote=False)}</a></li>')
    if letter is not None:
        parts.append("</ul>")
    parts.append(f'<hr><p><a href="{relative(home, here)}">Help start page</a></p>')
    parts.append("</body></html>")
    return "\n".join(parts) + "\n"


def alias_file_name(language):
    return f"Kalvix{(language or 'en').upper()}.ali"


def build(help_dir, language=""):
    """The files of one language's help, by their paths in the help folder:
    the English help's ("") or a pack's ("de")."""
    folder = language + "/" if language else ""
    pages = read_sources(os.path.join(help_dir, folder, "source"))
    own = {p.path for p in pages}
    # A pack's pages and its links to them move into its folder; a link to a
    # page it does not have stays on the English page.
    if folder:
        def place(m):
            path = m.group(1).partition("#")[0]
            return f"[[{folder}{m.group(1)}|" if path in own else m.group(0)
        for p in pages:
            p.path = folder + p.path
            p.lines = [LINK.sub(place, line) for line in p.lines]
            for t in p.topics:
                t.lines = [LINK.sub(place, line) for line in t.lines]
    home = folder + "index.html" if "index.html" in own or not folder else "index.html"
    index = folder + "helpindex.html"
    files = {}
    aliases = {}
    paths = set()
    for p in pages:
        if p.path in paths:
            sys.exit(f"{p.source}: the page {p.path} is written twice")
        paths.add(p.path)
        for name in p.ids:
            if name in aliases:
                sys.exit(f"{p.source}: {name} is mapped twice ({aliases[name]})")
            aliases[name] = p.path
        anchors = set()
        for t in p.topics:
            if t.anchor in anchors:
                sys.exit(f"{p.source}: the anchor {t.anchor} is there twice in {p.path}")
            anchors.add(t.anchor)
            for name in t.ids:
                if name in aliases:
                    sys.exit(f"{p.source}: {name} is mapped twice ({aliases[name]})")
                aliases[name] = f"{p.path}#{t.anchor}"
        files[p.path] = page_html(p, "help.css", home, index)
    files[folder + "contents.html"] = contents_html(pages, folder, home)
    files[index] = index_html(pages, folder, home)
    aliases.setdefault("HIDD_HELP_INDEX", index)
    aliases.setdefault("HIDD_HELP_START", home)
    files[alias_file_name(language)] = "".join(f"{k}={v}\n" for k, v in sorted(aliases.items()))
    return files


def languages(help_dir):
    """The English help, then every pack's folder that holds sources."""
    packs = [name for name in sorted(os.listdir(help_dir))
             if re.fullmatch(r"[a-z]{2,4}", name) and os.path.isdir(os.path.join(help_dir, name, "source"))]
    return [""] + packs


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare, write nothing")
    parser.add_argument("--help-dir", default=DEFAULT_HELP)
    args = parser.parse_args()
    files = {}
    for language in languages(args.help_dir):
        files.update(build(args.help_dir, language))
    stale = []
    for rel, text in sorted(files.items()):
        path = os.path.join(args.help_dir, rel)
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if same:
            continue
        if args.check:
            stale.append(rel)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("help_pages: these pages differ from their sources (run scripts/help_pages.py): " + ", ".join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
