"""A bulletin published to a folder: the news database's destination set to
"file:" and a folder through the settings windows, with the feed's channel;
a story whose web title holds "<5%" and one more put in a new bulletin and
published from its web preview. The feed and the pages in the folder are
read by xmllint without an error, and the feed's headline is the page's
title, whole."""

import glob
import os
import re

from harness import Journey, publishing, roads

HEADLINE = "Rates under <5% for savers"

with Journey("PublishBulletin") as journey:
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)
    site = os.path.join(journey.work, "site")
    os.makedirs(site)
    publishing.folder_destination(journey, kelvane, site)
    publishing.new_story(journey, kelvane, main, "Savings Rates", "Banks cut savings rates again.", HEADLINE)
    publishing.new_story(journey, kelvane, main, "Harbour Works", "The harbour wall is mended by May.",
                         "Harbour wall mended by May")
    editor = publishing.new_bulletin(journey, kelvane, main, "Midday News", ["Savings Rates", "Harbour Works"])
    boxes = publishing.publish(journey, kelvane, editor)
    journey.check(any(publishing.SUCCESS.search(box.text) for box in boxes), "the publication said it succeeded")
    web = main.find("frame", re.compile("^Web Browser"), timeout=60)
    journey.step("the published bulletin in the web window")
    roads.close_window(journey, kelvane, main, web)
    main.wait_until(lambda window: not window.has("frame", re.compile("^Web Browser")), "the web window closed")

    written = sorted(os.path.relpath(path, site) for path in glob.glob(os.path.join(site, "**", "*"), recursive=True)
                     if os.path.isfile(path))
    journey.log("written: %s" % written)
    feed = os.path.join(site, "news", "news.xml")
    publishing.check_valid(journey, feed)
    pages = [os.path.join(site, name) for name in written if name.endswith(".htm")]
    journey.check(len(pages) == 3, "the bulletin's page and its two stories' pages written (%s)" % written)
    for page in pages:
        publishing.check_valid(journey, page, html=True)
    titles = publishing.feed_titles(feed)
    journey.check(HEADLINE in titles, "the feed's headline is whole: %r" % titles)
    page_titles = [publishing.page_title(page) for page in pages]
    journey.check(HEADLINE in page_titles, "a story page's title is the same headline: %r" % page_titles)
    channel = publishing.feed_channel_title(feed)
    journey.check(channel == "Test FM <News>", "the feed's own title is whole: %r" % channel)
    editor.close_box()
    roads.exit_by_menu(kelvane)
