"""Roads of web publishing: the news database's destination set to a folder
through the settings windows, a story with its internet version, a new
bulletin of stories dragged from the list, its publication."""

import html.parser
import os
import re
import xml.etree.ElementTree

from . import checks

RSS = "{http://purl.org/rss/1.0/}"
SUCCESS = re.compile("successfully published")


def folder_destination(journey, program, folder):
    """Settings, News Database Settings, Web (WKX): publish to "file:" and
    the folder, with the feed's channel filled in; OK."""
    program.menu("Settings", "News Database Settings")
    settings = program.window(re.compile("^News Database Settings"))
    settings.find("page tab", "Web (WKX)").click()
    settings.labelled("Publish To:", "combo box").choose("file:")
    settings.field("Publish To:").enter(folder)
    journey.step("the folder destination")
    settings.find("page tab", "RSS Feed").click()
    settings.field("Title of Feed:").enter("Test FM <News>")
    settings.field("Feed Description:").enter("The latest news from Test FM")
    settings.field("Main Site URL:").enter("https://news.test-fm.example/")
    journey.step("the feed's channel")
    settings.button("OK").click()
    program.answer("OK", text=re.compile("restart them now so they can read the new settings"))
    program.window_gone(settings)


def new_story(journey, program, main, title, body, web_title=None):
    """A story saved from a new story window; with a web title, its Internet
    tab holds that title and the body as its web body."""
    program.menu("File", "New", "New Story")
    story = main.find("frame", re.compile("Untitled Story$"))
    story.field("Story Title:").enter(title)
    story.find("text", "Story body").click()
    program.type(body)
    if web_title is not None:
        story.find("page tab", "Internet").click()
        story.field("Web Title:").enter(web_title)
        story.find("text", "Internet body").click()
        program.type(body)
    journey.step("the story %r" % title)
    story.find("push button", "Save").click()
    story.close_box()
    main.wait_until(lambda window: not window.has("frame", re.compile(re.escape(title) + "$")), "the story closed")


def new_bulletin(journey, program, main, title, stories):
    """A new bulletin of the stories dragged from the story list in that
    order, saved: its editor."""
    program.menu("File", "New", "New Bulletin")
    editor = main.find("frame", "News Bulletin")
    editor.field("Bulletin Title:").enter(title)
    running_order = editor.find("tree")
    for place, story in enumerate(stories):
        main.find("table", None).find("table cell", story).drag_to(running_order, (0, 10 + 20 * place))
        running_order.find("table cell", story)
    editor.find("push button", "Save the Bulletin").click()
    editor.find("push button", "Save the Bulletin").wait_until(lambda button: not button.enabled,
                                                               "the bulletin saved")
    journey.step("the bulletin %r saved" % title)
    return editor


def publish(journey, program, editor, answers=None):
    """The editor's publish command, its preview and Publish; the boxes that
    follow answered (the confirmation Yes, the list of missing texts No, and
    those of answers): the boxes."""
    editor.find("push button", "Publish this Bulletin to a website").click()
    editor.find("page tab", "Web Preview")
    journey.step("the bulletin's web preview")
    editor.find("push button", "Publish").click()
    expected = {re.compile("Are you sure you want to publish"): "Yes",
                re.compile("missing some information"): "No",
                SUCCESS: "OK"}
    expected.update(answers or {})
    boxes = program.answer_any(expected, timeout=30)
    journey.log("publish boxes: %s" % [box.text for box in boxes])
    return boxes


def check_valid(journey, path, html=False):
    """The file written, and xmllint reads it (as HTML for a page) without
    a complaint."""
    name = os.path.basename(path)
    journey.check(os.path.isfile(path), "%s written" % name)
    said = checks.xmllint(path, html)
    journey.check(not said, "xmllint%s reads %s without an error%s" % (" --html" if html else "", name,
                                                                     ": " + said if said else ""))


def feed_titles(path):
    """The headlines of an RSS 1.0 feed's items, as an XML parser reads them."""
    root = xml.etree.ElementTree.parse(path).getroot()
    return [item.findtext(RSS + "title") for item in root.iter(RSS + "item")]


def feed_channel_title(path):
    return xml.etree.ElementTree.parse(path).getroot().findtext(RSS + "channel/" + RSS + "title")


def page_title(path):
    """A page's title, as an HTML parser reads it."""
    class Title(html.parser.HTMLParser):
        def __init__(self):
            super().__init__(convert_charrefs=True)
            self.inside = False
            self.text = None

        def handle_starttag(self, tag, attributes):
            if tag == "title":
                self.inside, self.text = True, ""

        def handle_endtag(self, tag):
            if tag == "title":
                self.inside = False

        def handle_data(self, data):
            if self.inside:
                self.text += data

    parser = Title()
    with open(path, encoding="utf-8", errors="replace") as page:
        parser.feed(page.read())
    return parser.text
