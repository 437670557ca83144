"""A bulletin of two stories without their internet versions published to a
folder: the program asks about each story by its title; the one the editor
lets it copy goes out with the story's own title and text, the one left out
has no page, no link on the bulletin's page and no item in the feed."""

import glob
import os
import re

from harness import Journey, publishing, roads

COPIED, LEFT_OUT = "Bridge Closed", "Fete Moved"

with Journey("PublishWithoutWebVersion") as journey:
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)
    site = os.path.join(journey.work, "site")
    os.makedirs(site)
    publishing.folder_destination(journey, kelvane, site)
    publishing.new_story(journey, kelvane, main, COPIED, "The river bridge is closed until Friday.")
    publishing.new_story(journey, kelvane, main, LEFT_OUT, "The summer fete moves to the park.")
    editor = publishing.new_bulletin(journey, kelvane, main, "Late News", [COPIED, LEFT_OUT])
    question = "'%s' has no internet version"
    boxes = publishing.publish(journey, kelvane, editor, {re.compile(question % COPIED): "Yes",
                                                          re.compile(question % LEFT_OUT): "No"})
    asked = [box.text for box in boxes if "has no internet version" in box.text]
    journey.check(len(asked) == 2 and COPIED in asked[0] and LEFT_OUT in asked[1],
                  "asked about each story without its internet version, by its title (%s)" % asked)
    journey.check(any(publishing.SUCCESS.search(box.text) for box in boxes), "the publication said it succeeded")
    web = main.find("frame", re.compile("^Web Browser"), timeout=60)
    journey.step("the published bulletin in the web window")
    roads.close_window(journey, kelvane, main, web)
    main.wait_until(lambda window: not window.has("frame", re.compile("^Web Browser")), "the web window closed")

    pages = sorted(glob.glob(os.path.join(site, "news", "*.htm")))
    journey.log("pages: %s" % pages)
    journey.check(len(pages) == 2, "the bulletin's page and one story page written (%s)" % pages)
    texts = {}
    for page in pages:
        publishing.check_valid(journey, page, html=True)
        with open(page, encoding="utf-8") as read:
            texts[os.path.basename(page)] = read.read()
    story_pages = [name for name in texts if name != "bulletin.htm"]
    journey.check(len(story_pages) == 1 and publishing.page_title(os.path.join(site, "news", story_pages[0])) == COPIED
                  and "The river bridge is closed until Friday." in texts[story_pages[0]],
                  "the copied story's page has its own title and text")
    journey.check(not any(LEFT_OUT in text for text in texts.values()), "the story left out is on no page")
    feed = os.path.join(site, "news", "news.xml")
    publishing.check_valid(journey, feed)
    titles = publishing.feed_titles(feed)
    journey.check(titles == [COPIED], "the feed holds only the copied story (%s)" % titles)
    editor.close_box()
    roads.exit_by_menu(kelvane)
