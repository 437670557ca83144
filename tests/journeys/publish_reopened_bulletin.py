"""A bulletin saved while the station had no web destination, then the
destination set to a folder in the same run: the bulletin reopened from the
list has its publish command, and it publishes."""

import os
import re

from harness import Journey, publishing, roads

PUBLISH = "Publish this Bulletin to a website"

with Journey("PublishReopenedBulletin") as journey:
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)
    publishing.new_story(journey, kelvane, main, "Road Works", "The ring road narrows to one lane.",
                         "Ring road down to one lane")
    editor = publishing.new_bulletin(journey, kelvane, main, "Drive Time", ["Road Works"])
    journey.check(not editor.has("push button", PUBLISH), "no publish command while nothing is set to publish to")
    editor.close_box()
    main.wait_until(lambda window: not window.has("frame", "News Bulletin"), "the bulletin editor closed")

    site = os.path.join(journey.work, "site")
    os.makedirs(site)
    publishing.folder_destination(journey, kelvane, site)

    main.find("table cell", "Local Bulletins").click()
    main.find("table", None).find("table cell", re.compile("^Drive Time")).double_click()
    editor = main.find("frame", "News Bulletin")
    journey.check(editor.field("Bulletin Title:").text == "Drive Time", "the reopened bulletin shows its title")
    journey.step("the reopened bulletin with its publish command")
    boxes = publishing.publish(journey, kelvane, editor)
    journey.check(any(publishing.SUCCESS.search(box.text) for box in boxes), "the publication said it succeeded")
    web = main.find("frame", re.compile("^Web Browser"), timeout=60)
    roads.close_window(journey, kelvane, main, web)
    main.wait_until(lambda window: not window.has("frame", re.compile("^Web Browser")), "the web window closed")
    publishing.check_valid(journey, os.path.join(site, "news", "bulletin.htm"), html=True)
    feed = os.path.join(site, "news", "news.xml")
    publishing.check_valid(journey, feed)
    titles = publishing.feed_titles(feed)
    journey.check(titles == ["Ring road down to one lane"], "the feed holds the bulletin's story (%s)" % titles)
    editor.close_box()
    roads.exit_by_menu(kelvane)
