"""A bulletin from a story to the air: a story whose text links to a web
page; the workstation set to give the whole screen to the on-air display; a
new bulletin named by typing straight into its title, the story dragged into
its running order, saved with Ctrl+S; read on air, where the story's link
opens the program's web window; closing the display gives the main window's
panes back."""

import http.server
import re
import threading

from harness import Journey, checks, roads


class FloodMap:
    """The page the story links to, served on this machine: its address,
    and whether a browser has fetched it."""

    PAGE = (b"<html><head><title>Flood map</title></head><body style='font-family:sans-serif'>"
            b"<h1>Flood map</h1><p>Roads closed by the river: Quay Street, Mill Lane.</p></body></html>")

    def __init__(self):
        page = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                page.served = True
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(FloodMap.PAGE)))
                self.end_headers()
                self.wfile.write(FloodMap.PAGE)

            def log_message(self, *arguments):
                pass

        self.served = False
        self.server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.address = "http://127.0.0.1:%d/flood-map" % self.server.server_port
        threading.Thread(target=self.server.serve_forever, daemon=True).start()


def stored(statement, title):
    """The rows of the news database whose first column is the title (the
    titles' collation is the program's own, so the match is made here)."""
    return [row for row in checks.sql(journey.profile().news_database(), statement) if row[0] == title]


def close_window(journey, program, main, top_control, what):
    """The close box of a window inside the main window, where a person
    clicks it: at the right end of the menu bar while the window is
    maximised, else at the right end of its own title bar, just above the
    window's topmost control."""
    bar_x, bar_y, bar_width, bar_height = main.find("menu bar").extents
    _, top, _, _ = top_control.extents
    if top - (bar_y + bar_height) < 15:
        click_at(journey, program, bar_x + bar_width - 10, bar_y + bar_height // 2, "the close box of " + what)
    else:
        click_at(journey, program, bar_x + bar_width - 16, top - 17, "the close box of " + what)


def click_at(journey, program, x, y, what):
    """A click of the pointer at a place of the screen, as one step."""
    journey.before_action()
    program.display.click(x, y)
    journey.did("click " + what)


with Journey("BulletinOnAir") as journey:
    page = FloodMap()
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)

    # The workstation gives the display the whole screen.
    kelvane.menu("Settings", "Orvella News Program Settings")
    settings = kelvane.window("Orvella News Program Settings")
    studio = settings.find("table cell", "When displaying a bulletin, optimise Orvella News for Studio Playout.")
    x, y, _, height = studio.extents
    click_at(journey, kelvane, x + 10, y + height // 2, "the studio playout option's box")
    studio.wait_until(lambda cell: cell.checked, "the studio playout option ticked")
    settings.button("OK").click()
    kelvane.window_gone(settings)

    # A story whose text links to the flood map.
    kelvane.menu("File", "New", "New Story")
    main.find("push button", "Insert/Change Hyperlink")
    kelvane.type("Flood warning")
    texts = [field for field in main.find_all("text") if field.name == ""]
    body = max(texts, key=lambda field: field.extents[2] * field.extents[3])
    body.click()
    kelvane.type("See the flood map")
    kelvane.key("ctrl+shift+Left", "ctrl+shift+Left")
    main.find("push button", "Insert/Change Hyperlink").click()
    link = kelvane.window("Hyperlink")
    link.field("Address of the link:").enter(page.address)
    link.button("OK").click()
    kelvane.window_gone(link)
    kelvane.key("ctrl+s")
    journey.wait_for(lambda: stored("SELECT Title, Body FROM Stories", "Flood warning"), "the story stored",
                     program=kelvane)
    journey.check(page.address in stored("SELECT Title, Body FROM Stories", "Flood warning")[0][1],
                  "the story's text holds the link")
    kelvane.key("ctrl+F4")
    # The story list shows the stored story (its title cut to the column).
    story_row = main.find("table cell", re.compile("^Flood"), timeout=30)

    # A new bulletin: typing names it at once; the story dragged in; Ctrl+S.
    kelvane.menu("File", "New", "New Bulletin")
    title = main.find("text", "Bulletin Title:")
    title.wait_until(lambda field: field.focused, "the new bulletin's title has the focus")
    kelvane.type("Nine o'clock news")
    title.wait_until(lambda field: field.text == "Nine o'clock news", "the typed letters are the title")
    journey.step("the new bulletin named by typing")

    running_order = max((tree for tree in main.find_all("tree") if tree.extents[0] > story_row.extents[0]),
                        key=lambda tree: tree.extents[2] * tree.extents[3])
    journey.before_action()
    start_x, start_y = story_row.centre
    end_x, end_y = running_order.centre
    kelvane.display.xdotool("mousemove", str(start_x), str(start_y), "mousedown", "1")
    for step in range(1, 11):
        kelvane.display.xdotool("mousemove", str(start_x + (end_x - start_x) * step // 10),
                                str(start_y + (end_y - start_y) * step // 10), "sleep", "0.05")
    kelvane.display.xdotool("mouseup", "1")
    journey.did("drag the story into the running order")
    main.find("table cell", re.compile("^Flood warning"), timeout=10)
    # Back in the editor (the drag began in the story list), Ctrl+S saves.
    title.click()
    kelvane.key("ctrl+s")
    journey.wait_for(lambda: stored("SELECT Title, Reference FROM Bulletins", "Nine o'clock news"),
                     "the bulletin stored by Ctrl+S", program=kelvane)
    journey.step("the bulletin saved")
    bulletin = stored("SELECT Title, Reference FROM Bulletins", "Nine o'clock news")[0][1]
    story = stored("SELECT Title, Reference FROM Stories", "Flood warning")[0][1]
    items = checks.sql(journey.profile().news_database(), "SELECT BulletinReference, ItemReference FROM BulletinItems")
    journey.check((bulletin, story) in items, "the running order stored with the bulletin: the story")
    journey.check(not main.find("push button", "Save the Bulletin").enabled, "nothing left to save")
    main.find("push button", re.compile("^Nine o'c"))
    journey.log("checked: the open-items bar names the bulletin as it was stored")

    # On air: the display takes the whole main window.
    panes = [main.find("check box", "Stories / Audio / Bulletins"), main.find("push button", "Create a new item")]
    main.find("push button", "Read Bulletin").click()
    journey.wait_for(lambda: not any(control.showing for control in panes), "the panes and toolbar hidden",
                     timeout=30, program=kelvane)
    journey.step("the bulletin on air, the display over the whole window")

    # The story's link, where the newsreader sees it, opens the web window.
    story_text = next((label for label in main.find_all("label") if "flood map" in label.text), None)
    journey.check(story_text is not None, "the reader shows the story's text with its link")
    # The middle of the link's words, in the screen's coordinates.
    offset = story_text.text.index("flood map") + 4
    extents = story_text.accessible.queryText().getCharacterExtents(offset, 0)
    click_at(journey, kelvane, extents[0] + extents[2] // 2, extents[1] + extents[3] // 2, "the link 'flood map'")
    journey.wait_for(lambda: any(field.text == page.address for field in main.find_all("text")),
                     "the web window at the link's address", timeout=60, program=kelvane)
    journey.wait_for(lambda: page.served, "the linked page served to the web window", timeout=60, program=kelvane)
    journey.step("the linked page in the program's web window")

    # The web window closed, then the display: the panes come back.
    address_bar = next(field for field in main.find_all("text") if field.text == page.address)
    close_window(journey, kelvane, main, address_bar, "the web window")
    journey.wait_for(lambda: not any(field.text == page.address for field in main.find_all("text")),
                     "the web window closed", timeout=30, program=kelvane)
    # The display brought forward again from the Window menu's list; it
    # still holds the whole window.
    kelvane.menu("Window", re.compile("Bulletin Display$"))
    journey.step("back on air")
    journey.check(not any(control.showing for control in panes), "the panes stay hidden while the display is open")
    close_window(journey, kelvane, main, main.find("push button", "Reset Bulletin"), "the on-air display")
    journey.wait_for(lambda: all(control.showing for control in panes), "the panes and toolbar back",
                     timeout=30, program=kelvane)
    journey.step("the display closed, the main window whole again")
    roads.exit_by_menu(kelvane)
