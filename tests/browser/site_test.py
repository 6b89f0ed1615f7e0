#!/usr/bin/env python3
"""The site of `mapcensus --web` driven in a real, headless browser.

On the samples, on a generated WAD with long names and many maps and on a
PK3 of two WADs that both have a MAP01 (one page for the archive): every
image loads, no console error, the search field filters, the skill switch
changes the picture and the table (by mouse and by keyboard), the numbers
in the tables are those of census.jsonl, and at 800, 1000, 1400 and 1920
pixels no box holding text overflows; every link of the index finds its
page and its anchor, and no page has an id twice. Exits 77 (skipped) only when no
browser or WebDriver client is installed.
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
from urllib.parse import unquote

SKIP = 77
WIDTHS = (800, 1000, 1400, 1920)

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    print("SKIPPED: python3-selenium is not installed (./dev installs it on Debian)")
    sys.exit(SKIP)

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
DRIVER = shutil.which("chromedriver")
if not CHROMIUM or not DRIVER:
    print("SKIPPED: chromium and chromium-driver are not installed (./dev installs them on Debian)")
    sys.exit(SKIP)

MAPCENSUS, SAMPLES = sys.argv[1], sys.argv[2]
del sys.argv[1:3]

LONG_NAME = "MTROP__DOOMSTRUCT__SRC_TEST_RESOURCES_MAPS_WITH_A_NAME_LONGER_THAN_ANY_BOX_HOLDS.WAD"
HOSTILE_NAME = 'X<I>&"Y.WAD'
ARCHIVE = "PAIR.PK3"


def name8(text):
    return text.encode("ascii").ljust(8, b"\0")[:8]


def room_map(index):
    """A square room with a locked door, starts, monsters and items of every row."""
    size = 256 + 64 * (index % 5)
    vertexes = b"".join(struct.pack("<hh", x, y) for x, y in ((0, 0), (size, 0), (size, size), (0, size)))
    lines = b""
    for v in range(4):
        special, key = (13, 1 + index % 11) if v == 0 else (0, 0)
        lines += struct.pack("<HHHB5BHH", v, (v + 1) % 4, 1, special, 1, 16, 150, key, 0, 0, 0xFFFF)
    sides = struct.pack("<hh8s8s8sH", 0, 0, name8("-"), name8("-"), name8("WALL"), 0)
    sectors = struct.pack("<hh8s8shHH", 0, 128, name8("FLOOR"), name8("CEIL"), 160, 0, 0)
    things = b""
    kinds = [1, 2, 3, 4, 10030, 10060, 31, 8010, 122, 81, 8005, 30, 9002, 8030 + index % 11]
    for n, kind in enumerate(kinds * (1 + index % 3)):
        x = 32 + (n * 37) % (size - 64)
        y = 32 + (n * 53) % (size - 64)
        flags = 0x07E7 if n % 4 else 0x07E1  # some for one skill only
        things += struct.pack("<HhhhHHHB5B", 0, x, y, 0, 0, kind, flags, 0, 0, 0, 0, 0, 0)
    behavior = b"ACS\0" + struct.pack("<II", 8, 0) + struct.pack("<I", 0)
    return [("THINGS", things), ("LINEDEFS", lines), ("SIDEDEFS", sides * 4), ("VERTEXES", vertexes),
            ("SECTORS", sectors), ("BEHAVIOR", behavior)]


def write_wad(path, maps):
    lumps = []
    for n in range(maps):
        lumps.append(("MAP%02d" % (n + 1), b""))
        lumps.extend(room_map(n))
    data = b""
    directory = b""
    offset = 12
    for name, body in lumps:
        directory += struct.pack("<II", offset, len(body)) + name8(name)
        data += body
        offset += len(body)
    with open(path, "wb") as f:
        f.write(b"PWAD" + struct.pack("<II", len(lumps), offset) + data + directory)


def pointer(document, path):
    value = document
    for part in path.split("/")[1:]:
        value = value[int(part)] if isinstance(value, list) else value[part]
    return value


def shown(value):
    if value is None:
        return "-"
    if isinstance(value, bool):
        return "yes" if value else "no"
    if isinstance(value, list):
        return " ".join(shown(v) for v in value) if value else "none"
    return str(value)


# Every box that holds text of its own and does not scroll on purpose, whose
# content is wider than the box; and whether the page scrolls sideways.
OVERFLOWS = """
const found = [];
for (const el of document.body.querySelectorAll("*")) {
  const style = getComputedStyle(el);
  if (style.display === "none" || style.display === "inline" || style.display === "contents") continue;
  if (style.overflowX === "auto" || style.overflowX === "scroll") continue;
  const text = Array.from(el.childNodes).some(n => n.nodeType === 3 && n.textContent.trim() !== "");
  if (!text) continue;
  if (el.scrollWidth > el.clientWidth + 1) found.push(el.tagName + ": " + el.textContent.trim().slice(0, 60));
}
if (document.documentElement.scrollWidth > document.documentElement.clientWidth) found.push("the page scrolls sideways");
return found;
"""


# Every text whose colour stands against its background below 4.5:1.
LOW_CONTRAST = """
function luminance(colour) {
  const [r, g, b] = colour.match(/[0-9.]+/g).slice(0, 3).map(Number).map(v => {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
function background(el) {
  for (; el; el = el.parentElement) {
    const c = getComputedStyle(el).backgroundColor;
    if (c !== "transparent" && !/^rgba\(.*, 0\)$/.test(c)) return c;
  }
  return "rgb(255, 255, 255)";
}
const found = [];
for (const el of document.body.querySelectorAll("*")) {
  if (!Array.from(el.childNodes).some(n => n.nodeType === 3 && n.textContent.trim() !== "")) continue;
  if (el.offsetParent === null && getComputedStyle(el).position !== "fixed") continue;
  const a = luminance(getComputedStyle(el).color), b = luminance(background(el));
  const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
  if (ratio < 4.5) found.push(el.tagName + " " + ratio.toFixed(2) + ": " + el.textContent.trim().slice(0, 40));
}
return found;
"""


class SiteInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        work = cls.temp.name
        for name in ("HEXSAMPL.WAD", "HEXSMALL.WAD", "HEXKEEP.WAD"):
            shutil.copy(os.path.join(SAMPLES, name), work)
        write_wad(os.path.join(work, LONG_NAME), 40)
        write_wad(os.path.join(work, HOSTILE_NAME), 2)
        with zipfile.ZipFile(os.path.join(work, ARCHIVE), "w", zipfile.ZIP_DEFLATED) as archive:
            for name, maps in (("first.wad", 2), ("second.wad", 3)):
                write_wad(os.path.join(work, name), maps)
                archive.write(os.path.join(work, name), "maps/" + name)
        cls.site = os.path.join(work, "site")
        run = subprocess.run([MAPCENSUS, "-q", "--balance", "--web", cls.site, "-s", "7", "HEXSAMPL.WAD", "HEXSMALL.WAD",
                              "HEXKEEP.WAD", LONG_NAME, HOSTILE_NAME, ARCHIVE], cwd=work, capture_output=True, text=True)
        if run.returncode != 0:
            raise AssertionError("mapcensus --web failed: " + run.stderr)
        cls.pictures = os.path.join(work, "pictures")
        run = subprocess.run([MAPCENSUS, "-q", "--pictures", cls.pictures, "-s", "4", "HEXKEEP.WAD", LONG_NAME],
                             cwd=work, capture_output=True, text=True)
        if run.returncode != 0:
            raise AssertionError("mapcensus --pictures failed: " + run.stderr)
        # Every class: the longest subtitles there are, under titles of one,
        # two and three lines (whose subtitle is beside the legend).
        cls.classes = os.path.join(work, "classes")
        longer = LONG_NAME[:-4] + "_" + LONG_NAME
        shutil.copy(os.path.join(SAMPLES, "HEXKEEP.WAD"), os.path.join(work, longer))
        run = subprocess.run([MAPCENSUS, "-q", "-m", "c", "-c", "fcm", "--own", "f", "--pictures", cls.classes, "-s", "7",
                              "HEXKEEP.WAD", LONG_NAME, longer], cwd=work, capture_output=True, text=True)
        if run.returncode != 0:
            raise AssertionError("mapcensus --pictures failed: " + run.stderr)
        with open(os.path.join(cls.site, "census.jsonl"), encoding="utf-8") as f:
            cls.lines = [json.loads(line) for line in f]
        options = Options()
        options.binary_location = CHROMIUM
        for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         "--allow-file-access-from-files"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        cls.driver = webdriver.Chrome(service=Service(DRIVER), options=options)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.temp.cleanup()

    def open(self, page, width=1400):
        self.driver.set_window_size(width, 1000)
        self.driver.get("file://" + os.path.join(self.site, page))
        self.driver.get_log("browser")  # what earlier pages said

    def pages(self):
        return ["index.html"] + sorted(n for n in os.listdir(self.site) if n.endswith(".html") and n != "index.html")

    def test_pages_load_whole_without_errors_and_hold_their_text_at_every_width(self):
        self.assertEqual(len(self.pages()), 7)
        for page in self.pages():
            for width in WIDTHS:
                with self.subTest(page=page, width=width):
                    self.driver.set_window_size(width, 1000)
                    self.driver.get("file://" + os.path.join(self.site, page))
                    broken = self.driver.execute_script(
                        "return Array.from(document.images).filter(i => !i.complete || i.naturalWidth === 0)"
                        ".map(i => i.getAttribute('src'));")
                    self.assertEqual(broken, [])
                    errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
                    self.assertEqual(errors, [])
                    self.assertEqual(self.driver.execute_script(OVERFLOWS), [])
                    self.assertEqual(self.driver.execute_script(LOW_CONTRAST), [])

    def test_the_pictures_index_holds_its_text_at_every_width(self):
        for width in WIDTHS:
            with self.subTest(width=width):
                self.driver.set_window_size(width, 1000)
                self.driver.get("file://" + os.path.join(self.pictures, "index.html"))
                self.assertEqual(len(self.driver.find_elements(By.TAG_NAME, "figure")), 82)
                self.assertEqual(self.driver.execute_script(OVERFLOWS), [])

    def test_the_title_and_subtitle_lines_stay_inside_the_picture_and_beside_the_legend(self):
        names = sorted(n for n in os.listdir(self.classes) if n.endswith(".svg") and "-MAP01-" in n)
        self.assertEqual(len(names), 9)
        checked = 0
        for name in names:
            with self.subTest(picture=name):
                self.driver.get("file://" + os.path.join(self.classes, name))
                boxes = self.driver.execute_script(
                    "return Array.from(document.querySelectorAll('text')).filter(t => t.getAttribute('x') === '16')"
                    ".map(t => { const b = t.getBBox(); return [Number(t.getAttribute('y')), b.x + b.width, t.textContent]; });")
                self.assertTrue(boxes)
                for baseline, right, text in boxes:
                    # Beside the legend a line keeps to the map's width.
                    self.assertLessEqual(right, 1200 - 16 if baseline < 84 else 876, text)
                    checked += 1
        self.assertGreater(checked, 12)

    def test_the_search_field_filters_maps_by_wad_name_and_marker(self):
        self.open("index.html")
        # The keyboard alone reaches the field: it is the first stop of Tab.
        self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.TAB)
        field = self.driver.switch_to.active_element
        self.assertEqual(field.get_attribute("id"), "search")
        visible = lambda: [li.get_attribute("data-search") for li in
                           self.driver.find_elements(By.CSS_SELECTOR, "li[data-search]") if li.is_displayed()]
        self.assertEqual(len(visible()), len(self.lines))
        field.send_keys("map02")
        self.assertTrue(visible())
        self.assertTrue(all("map02" in s for s in visible()))
        self.assertIn("maps" if len(visible()) != 1 else "map", self.driver.find_element(By.ID, "count").text)
        field.clear()
        field.send_keys("DOOMSTRUCT")
        self.assertEqual(len(visible()), 40)
        self.assertTrue(all(s.startswith(LONG_NAME.lower()) for s in visible()))
        # A WAD none of whose maps match is hidden whole.
        wads = [w for w in self.driver.find_elements(By.CSS_SELECTOR, ".wad") if w.is_displayed()]
        self.assertEqual(len(wads), 1)
        field.clear()
        # By the title MAPINFO gives the map.
        field.send_keys("Tallies")
        self.assertEqual(visible(), ["hexsampl.wad map01 map01 hall of tallies"])
        field.clear()
        # An archive's WAD by its name inside; the other FILEs are hidden whole.
        field.send_keys("second.wad")
        self.assertEqual(len(visible()), 3)
        self.assertTrue(all(s.startswith("pair.pk3:maps/second.wad ") for s in visible()))
        files = [f for f in self.driver.find_elements(By.CSS_SELECTOR, ".file") if f.is_displayed()]
        self.assertEqual([f.find_element(By.TAG_NAME, "h2").text for f in files], [ARCHIVE])
        self.assertEqual(len([w for w in self.driver.find_elements(By.CSS_SELECTOR, ".wad") if w.is_displayed()]), 1)
        field.clear()
        field.send_keys("no such map")
        self.assertEqual(visible(), [])
        self.assertEqual(self.driver.find_element(By.ID, "count").text, "0 maps")

    def test_the_skill_switch_changes_picture_and_table_by_mouse_and_keyboard(self):
        self.open("HEXKEEP.html")
        section = self.driver.find_element(By.CSS_SELECTOR, ".map")
        buttons = section.find_elements(By.CSS_SELECTOR, ".switch button")
        self.assertEqual(len(buttons), 3)

        def shown_group():
            groups = [g for g in section.find_elements(By.CSS_SELECTOR, ".group") if g.is_displayed()]
            self.assertEqual(len(groups), 1)
            group = groups[0]
            image = group.find_element(By.TAG_NAME, "img").get_attribute("src")
            cells = [td.text for td in group.find_elements(By.CSS_SELECTOR, "td[data-json]")]
            return group.get_attribute("data-group"), image, cells

        first = shown_group()
        self.assertEqual(first[0], "1")
        self.assertEqual(buttons[0].get_attribute("aria-pressed"), "true")
        buttons[1].click()
        second = shown_group()
        self.assertEqual(second[0], "2")
        self.assertNotEqual(second[1], first[1])
        self.assertTrue(second[1].endswith("SKILL2.svg"))
        self.assertEqual(buttons[1].get_attribute("aria-pressed"), "true")
        self.assertEqual(buttons[0].get_attribute("aria-pressed"), "false")
        # The keyboard alone: Tab to the third button, then Enter.
        buttons[1].send_keys(Keys.TAB)
        self.assertEqual(self.driver.switch_to.active_element, buttons[2])
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        third = shown_group()
        self.assertEqual(third[0], "3")
        self.assertTrue(third[1].endswith("SKILL3.svg"))
        self.assertNotEqual(third[2], second[2])  # this map's skills differ in their things

    def test_every_number_in_the_tables_is_the_one_of_census_jsonl(self):
        checked = 0
        for page in self.pages()[1:]:
            self.open(page)
            cells = self.driver.execute_script(
                "return Array.from(document.querySelectorAll('td[data-json]')).map(td => "
                "[td.closest('[data-jsonl]').dataset.jsonl, td.dataset.json, td.textContent]);")
            for line, path, text in cells:
                self.assertEqual(text, shown(pointer(self.lines[int(line)], path)), (page, line, path))
                checked += 1
        self.assertGreater(checked, 1000)

    def test_an_archive_is_one_page_holding_both_wads_with_anchors_of_their_own(self):
        self.assertIn("PAIR.PK3.html", self.pages())
        self.assertFalse([p for p in self.pages() if p.startswith("PAIR.PK3_")])
        self.open("PAIR.PK3.html")
        parts = self.driver.find_elements(By.CSS_SELECTOR, ".part")
        self.assertEqual([p.find_element(By.TAG_NAME, "h2").text for p in parts], ["maps/first.wad", "maps/second.wad"])
        self.assertEqual([len(p.find_elements(By.CSS_SELECTOR, ".map")) for p in parts], [2, 3])
        # Both WADs have a MAP01; each keeps its own anchor and switch.
        self.assertEqual([p.find_element(By.TAG_NAME, "h3").text for p in parts], ["MAP01", "MAP01"])
        second = parts[1].find_element(By.CSS_SELECTOR, ".map")
        second.find_elements(By.CSS_SELECTOR, ".switch button")[1].click()
        shown = [g.get_attribute("data-group") for g in second.find_elements(By.CSS_SELECTOR, ".group") if g.is_displayed()]
        self.assertEqual(shown, ["2"])
        first = parts[0].find_element(By.CSS_SELECTOR, ".map")
        shown = [g.get_attribute("data-group") for g in first.find_elements(By.CSS_SELECTOR, ".group") if g.is_displayed()]
        self.assertEqual(shown, ["1"])

    def test_every_link_of_the_index_finds_its_page_and_anchor_and_no_id_is_given_twice(self):
        ids = {}
        for page in self.pages():
            self.open(page)
            found = self.driver.execute_script("return Array.from(document.querySelectorAll('[id]')).map(e => e.id);")
            self.assertEqual(len(found), len(set(found)), page)
            ids[page] = set(found)
        self.open("index.html")
        links = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('main a')).map(a => a.getAttribute('href'));")
        self.assertGreater(len(links), len(self.lines))
        for link in links:
            page, _, anchor = link.partition("#")
            with self.subTest(link=link):
                self.assertIn(unquote(page), ids)
                if anchor:
                    self.assertIn(anchor, ids[unquote(page)])
        self.assertIn("PAIR.PK3.html#w2-s1", links)

    def test_names_from_files_stay_text(self):
        page = [p for p in self.pages() if p.startswith("X")][0]
        self.open(page)
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").text, HOSTILE_NAME)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "h1 i"), [])
        self.open("index.html")
        self.assertIn(HOSTILE_NAME, self.driver.find_element(By.TAG_NAME, "main").text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
