"""The road of a bulletin to air: a story linking to a page of the web; the
workstation set to give the on-air display the whole window; a new bulletin
named by typing straight into its title, two stories dragged from the story
list into its running order and an advert break, saved with Ctrl+S and
closed; reopened from the bulletins' category, read on the bulletin display
with its clock and reader over the whole window, where the story's link
opens the program's web window; the display closed, which gives the panes
back, and the editor closed with the program still running."""

import http.server
import re
import threading

from harness import Journey, checks, roads


class LinkedPage:
    """The page the story links to, served on this machine: its address,
    and whether a browser has fetched it."""

    PAGE = (b"<html><head><title>Council budget</title></head><body style='font-family:sans-serif'>"
            b"<h1>Council budget</h1><p>Council tax rises by four per cent from April.</p></body></html>")

    def __init__(self):
        page = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                page.served = True
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(LinkedPage.PAGE)))
                self.end_headers()
                self.wfile.write(LinkedPage.PAGE)

            def log_message(self, *arguments):
                pass

        self.served = False
        self.server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.address = "http://127.0.0.1:%d/budget" % self.server.server_port
        threading.Thread(target=self.server.serve_forever, daemon=True).start()


with Journey("Bulletin") as journey:
    page = LinkedPage()
    kelvane = journey.start()
    main = roads.first_run(journey, kelvane)
    panes = [main.find("check box", "Stories / Audio / Bulletins"), main.find("push button", "Create a new item")]

    # The workstation gives the on-air display the whole window.
    kelvane.menu("Settings", "Orvella News Program Settings")
    settings = kelvane.window("Orvella News Program Settings")
    studio = settings.find("table cell", "When displaying a bulletin, optimise Orvella News for Studio Playout.")
    x, y, _, height = studio.extents
    roads.click_at(journey, kelvane, x + 10, y + height // 2, "the box of the studio playout option")
    studio.wait_until(lambda cell: cell.checked, "the studio playout option ticked")
    settings.button("OK").click()
    kelvane.window_gone(settings)

    # A story of the day beside the first run's sample story, its last words
    # a link to the council's page.
    kelvane.menu("File", "New", "New Story")
    story = main.find("frame", re.compile("Untitled Story$"))
    story.field("Story Title:").enter("Council tax rise")
    story.find("text", "Story body").click()
    kelvane.type("The council has agreed a rise of four per cent from April. See the council budget")
    kelvane.key("ctrl+shift+Left", "ctrl+shift+Left")
    story.find("push button", "Insert/Change Hyperlink").click()
    link = kelvane.window("Hyperlink")
    link.field("Address of the link:").enter(page.address)
    link.button("OK").click()
    kelvane.window_gone(link)
    story.find("push button", "Save").click()
    story.close_box()
    bodies = checks.sql(journey.profile().news_database(), "SELECT Body FROM Stories WHERE Title = ?",
                        ("Council tax rise",))
    journey.check(bodies and page.address in bodies[0][0], "the story's text links to the council's page")

    # A new bulletin takes what is typed as its title straight away.
    kelvane.menu("File", "New", "New Bulletin")
    editor = main.find("frame", "News Bulletin")
    title = editor.field("Bulletin Title:")
    title.wait_until(lambda field: field.focused, "the new bulletin's title has the focus")
    kelvane.type("Evening News")
    title.wait_until(lambda field: field.text == "Evening News", "the typed letters are the title")
    running_order = editor.find("tree")
    main.find("table", None).find("table cell", re.compile("^Council")).drag_to(running_order)
    running_order.find("table cell", "Council tax rise")
    main.find("table", None).find("table cell", re.compile("^Orvella News")).drag_to(running_order, (0, 80))
    running_order.find("table cell", re.compile("^Orvella News"))
    editor.find("push button", "Add an Advert Placeholder").click()
    running_order.find("table cell", re.compile("Ad. Break"))
    titles = [cell.name for cell in running_order.find_all("table cell") if cell.extents[0] < running_order.extents[0] + 10]
    journey.check(titles == ["Council tax rise", "Orvella News by Quenlow", "--Ad. Break 00:00:00 --"],
                  "the running order holds the two stories and the advert break (%s)" % titles)
    # Ctrl+S in the editor saves it.
    title.click()
    kelvane.key("ctrl+s")
    save = editor.find("push button", "Save the Bulletin")
    save.wait_until(lambda button: not button.enabled, "the bulletin saved: nothing left to save")
    journey.check(len(checks.sql(journey.profile().news_database(), "SELECT Reference FROM Bulletins WHERE Title = ?",
                                 ("Evening News",))) == 1, "Ctrl+S stored the bulletin")
    journey.step("the bulletin saved")
    editor.close_box()
    main.wait_until(lambda window: not window.has("frame", "News Bulletin"), "the bulletin editor closed")

    main.find("table cell", "Local Bulletins").click()
    main.find("table", None).find("table cell", re.compile("^Evening")).double_click()
    editor = main.find("frame", "News Bulletin")
    journey.check(editor.field("Bulletin Title:").text == "Evening News", "the reopened bulletin shows its title")
    editor.find("tree").find("table cell", "Council tax rise")
    editor.find("push button", "Read Bulletin").click()

    display = main.find("frame", "Bulletin Display", timeout=30)
    display.find("label", "Evening News")
    for item in ("Council tax rise", "Orvella News by Quenlow", "--Ad. Break 00:00:00 --"):
        display.find("push button", item)
    clock = display.find("check box", re.compile(r"^\d\d:\d\d:\d\d$"))
    display.find("label", "Time Display")
    journey.wait_for(lambda: not any(control.showing for control in panes),
                     "the panes and the toolbar given to the display", program=kelvane)
    journey.step("the bulletin on the display over the whole window, its clock at %s" % clock.name)

    # The story's link, in the middle of its words as the reader shows them,
    # opens the program's web window at the linked page.
    text = next((label for label in display.find_all("label") if "council budget" in label.text), None)
    journey.check(text is not None, "the reader shows the story's text with its link")
    offset = text.text.index("council budget") + 7
    x, y, width, height = text.accessible.queryText().getCharacterExtents(offset, 0)
    roads.click_at(journey, kelvane, x + width // 2, y + height // 2, "the link 'council budget'")
    web = main.find("frame", re.compile("^Web Browser"), timeout=60)
    journey.wait_for(lambda: page.served, "the linked page fetched by the web window", timeout=60, program=kelvane)
    web.wait_until(lambda window: window.name == "Web Browser - Council budget", "the linked page shown", timeout=60)
    journey.check(any(field.text == page.address for field in web.find_all("text")),
                  "the web window is at the link's address")
    journey.step("the linked page in the program's web window")
    roads.close_window(journey, kelvane, main, web)
    main.wait_until(lambda window: not window.has("frame", re.compile("^Web Browser")), "the web window closed")

    # The display closed: the panes and the toolbar come back.
    kelvane.menu("Window", re.compile("Bulletin Display$"))
    display = main.find("frame", "Bulletin Display")
    journey.check(not any(control.showing for control in panes), "the panes stay with the display while it is open")
    roads.close_window(journey, kelvane, main, display)
    main.wait_until(lambda window: not window.has("frame", "Bulletin Display"), "the display closed")
    journey.wait_for(lambda: all(control.showing for control in panes), "the panes and the toolbar back",
                     program=kelvane)
    journey.step("the display closed, the main window whole again")
    # The editor is behind the audio editor's pane now: its button on the
    # open-items bar brings it to the front.
    main.find("push button", re.compile("^Evening News")).click()
    editor = main.find("frame", "News Bulletin")
    editor.close_box()
    main.wait_until(lambda window: not window.has("frame", "News Bulletin"), "the bulletin editor closed")
    journey.wait_for(lambda: kelvane.running, "the program still running")
    journey.step("the editor closed, the program running")
    roads.exit_by_menu(kelvane)

    database = journey.profile().news_database()
    bulletins = checks.sql(database, "SELECT Reference FROM Bulletins WHERE Title = ?", ("Evening News",))
    journey.check(len(bulletins) == 1, "the database holds the bulletin")
    items = checks.sql(database, "SELECT COUNT(*) FROM BulletinItems WHERE BulletinReference = ?", (bulletins[0][0],))
    journey.check(items[0][0] == 3, "the bulletin holds three items (%d)" % items[0][0])
