#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build in a real browser: headless Chromium, driven through chromium-driver, loads the page
from a server on 127.0.0.1 and plays through it, checking the text of the screen's grid. Every wait
is for text on the page; the time-outs only bound a run that has already gone wrong.

Usage: browser_test.py SITE_DIR ARTIFACT_DIR"""

import os
import re
import shutil
import sys
import tempfile
import threading
import traceback

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "web"))
import serve  # noqa: E402 - the page's own server, from web/

SCREEN_ROWS = 25
SCREEN_COLUMNS = 80
WAIT_LIMIT = 60  # seconds; only a broken run comes near it
DESCRIPTION = "Browser test game"
UPLOADED_GAME = os.path.join(ROOT, "tests", "game_files", "data", "two_moves.sav")


class Check:
    def __init__(self, driver, base_url, artifacts, downloads):
        self.driver = driver
        self.downloads = downloads
        self.base_url = base_url
        self.artifacts = artifacts

    # ---- reading the page ----

    def rows(self):
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#screen .row')).map(r => r.textContent);")

    def text_at(self, row, col, length):
        return self.rows()[row][col:col + length]

    def wait_until(self, condition, what):
        try:
            WebDriverWait(self.driver, WAIT_LIMIT, poll_frequency=0.05).until(lambda _: condition())
        except TimeoutException:
            raise AssertionError(f"waited in vain for {what}") from None

    def wait_for(self, text):
        self.wait_until(lambda: any(text in row for row in self.rows()), f'"{text}" on the screen')

    def wait_gone(self, text):
        self.wait_until(lambda: all(text not in row for row in self.rows()), f'"{text}" to leave the screen')

    def expect_at(self, row, col, text):
        got = self.text_at(row, col, len(text))
        assert got == text, f'row {row} column {col} holds "{got}", expected "{text}"'

    # ---- input ----

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def menu_item(self, index):
        """Home, then Down to the item with that index (0 for the first), then Enter."""
        self.keys(Keys.HOME, *([Keys.DOWN] * index), Keys.ENTER)

    def click_cell(self, row, col):
        """A press and a release of the left button in the middle of one cell of the grid."""
        box = self.driver.execute_script(
            "const b = document.getElementById('screen').getBoundingClientRect();"
            "return [b.left, b.top, b.width, b.height];")
        x = int(box[0] + (col + 0.5) * box[2] / SCREEN_COLUMNS)
        y = int(box[1] + (row + 0.5) * box[3] / SCREEN_ROWS)
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(x, y)
        actions.pointer_action.pointer_down()
        actions.pointer_action.pointer_up()
        actions.perform()

    def start_page(self):
        self.driver.get(self.base_url)
        self.wait_for("Hit Any Key To Continue ...")

    def to_main_menu(self):
        self.keys(" ")
        self.wait_for("Main Menu")

    def select_input(self, items_down):
        """Secondary Menu > Select Input Method > the item items_down below Algebraic Entry."""
        self.keys(Keys.HOME, Keys.UP, Keys.ENTER)
        self.wait_for("Secondary Menu")
        self.menu_item(8)
        self.wait_for("Select Input Type")
        self.menu_item(1 + items_down)
        self.wait_for("Secondary Menu")
        self.menu_item(0)
        self.wait_for("Main Menu")

    # ---- the checks, in the order they run; each goes on from where the one before left ----

    def title_page(self):
        self.start_page()
        assert any("O C H E S S" in row for row in self.rows()), "no title on the title page"
        status = self.driver.execute_script("return document.getElementById('status').textContent;")
        assert status == "", f'the page says "{status}"'

    def key_brings_main_menu(self):
        self.to_main_menu()
        self.expect_at(0, 50, "White: Human ")
        self.expect_at(1, 50, "Black: Orvandelkin")

    def editing_keys_in_name_field(self):
        # Enter Players Name: Backspace, Left, Ins and End edit the field as on the PC keyboard.
        self.menu_item(2)
        self.wait_for("Enter Your Name")
        self.keys("Kasprovv", Keys.BACKSPACE, Keys.LEFT, Keys.LEFT, Keys.LEFT, Keys.INSERT, "a", Keys.END)
        self.wait_gone("Enter Your Name")
        self.expect_at(0, 57, "Kasparov ")
        # Shift-Tab ends the field with the text it started with (blanks), unlike Tab or Enter.
        self.menu_item(2)
        self.wait_for("Enter Your Name")
        self.keys("Tal")
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.wait_gone("Enter Your Name")
        self.expect_at(0, 50, "White: " + " " * 20 + " ")
        self.wait_for("Main Menu")
        self.menu_item(2)
        self.wait_for("Enter Your Name")
        self.keys("Human", Keys.ENTER)
        self.wait_gone("Enter Your Name")
        self.expect_at(0, 50, "White: Human ")

    def low_level_of_play(self):
        # Set The Level Of Play > Time Per Move > 1 second: the computer answers at once.
        self.menu_item(8)
        self.wait_for("Level Menu")
        self.menu_item(2)
        self.wait_for("Enter Number Of Seconds")
        self.keys("1", Keys.ENTER)
        self.wait_for("1 Seconds Per Move")
        self.wait_for("Main Menu")

    def typed_move_and_reply(self):
        # A page has a pointer, so the game starts with mouse entry: typed entry is chosen first.
        self.select_input(0)
        self.menu_item(3)
        self.wait_for("Enter Your Move:")
        self.expect_at(10, 54, "To Move Algebraically:")
        self.keys("e2e4", Keys.ENTER)
        self.wait_for("My Move:")
        # e4: rows 12 to 14, columns 25 to 30; e2 is empty again (a dark square's shade).
        self.expect_at(12, 26, " P ")
        self.expect_at(13, 26, "╔╧╗")
        self.expect_at(18, 26, "▓▓▓")
        rows = self.rows()
        assert re.match(r"My Move: (Pawn  |Knight|Bishop|Rook  |Queen |King  ) From [a-h][1-8] To [a-h][1-8]\.",
                        rows[3][50:]), f'row 3 holds "{rows[3][50:]}"'
        assert re.match(r"Score = -?[0-9]+\.", rows[4][50:]), f'row 4 holds "{rows[4][50:]}"'
        self.wait_for("Enter Your Move:")
        self.driver.save_screenshot(os.path.join(self.artifacts, "board.png"))
        self.keys("m", Keys.ENTER)
        self.wait_for("Main Menu")

    def save_reload_restore(self):
        # Save The Current Game > Save To New File, with a description.
        self.menu_item(7)
        self.wait_for("Select File Type")
        self.menu_item(1)
        self.wait_for("Saved Game Description")
        self.keys(DESCRIPTION, Keys.ENTER)
        self.wait_gone("Saved Game Description")
        self.wait_for("Main Menu")
        names = self.driver.execute_script("return window.ochessPage.fileNames();")
        assert names == ["ocsavgm.000"], f"the page holds {names}"
        before = self.rows()
        # A reload starts the game afresh; the saved game comes back from IndexedDB.
        self.start_page()
        self.to_main_menu()
        self.expect_at(13, 26, "▓▓▓")  # a new game: nothing on e4
        self.menu_item(6)
        self.wait_for("Select Game To Restore")
        self.expect_at(6, 20, DESCRIPTION)
        self.keys(Keys.ENTER)
        self.wait_gone("Select Game To Restore")
        self.expect_at(12, 26, " P ")
        self.expect_at(13, 26, "╔╧╗")
        after = self.rows()
        board_before = [row[:50] for row in before]
        board_after = [row[:50] for row in after]
        assert board_before == board_after, "the restored board differs from the saved one"
        self.saved_board = board_before

    def download_and_upload(self):
        # The page's "Saved games" lists the saved game; Download gives its exact bytes.
        self.driver.find_element("id", "saves-button").click()
        listed = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#saves-list tr')).map(r => r.textContent);")
        assert listed == ["ocsavgm.000" + DESCRIPTION + "Download"], f"the page lists {listed}"
        stored = bytes(self.driver.execute_script(
            "return Array.from(window.ochessPage.fileBytes('ocsavgm.000'));"))
        self.driver.find_element("css selector", "#saves-list button").click()
        downloaded = os.path.join(self.downloads, "ocsavgm.000")
        self.wait_until(lambda: os.path.isfile(downloaded) and open(downloaded, "rb").read() == stored,
                        "the downloaded file")
        # A game file from the computer takes the next free name and is offered by Restore.
        self.driver.find_element("id", "upload").send_keys(UPLOADED_GAME)
        self.wait_until(lambda: "as ocsavgm.001" in self.driver.find_element("id", "upload-result").text,
                        "the page's word that the file was loaded")
        # A file that is not text is refused with a message, and nothing is added.
        not_a_game = os.path.join(self.downloads, "picture.png")
        with open(not_a_game, "wb") as file:
            file.write(b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR")
        self.driver.find_element("id", "upload").send_keys(not_a_game)
        self.wait_until(lambda: "is not a saved game" in self.driver.find_element("id", "upload-result").text,
                        "the page's word that the file is no saved game")
        names = self.driver.execute_script("return window.ochessPage.fileNames().sort();")
        assert names == ["ocsavgm.000", "ocsavgm.001"], f"the page holds {names}"
        self.driver.find_element("id", "saves-close").click()
        self.menu_item(6)
        self.wait_for("Select Game To Restore")
        self.expect_at(6, 20, DESCRIPTION)
        self.expect_at(7, 20, "Opening test")
        self.keys(Keys.DOWN, Keys.ENTER)
        self.wait_gone("Select Game To Restore")
        # The uploaded game: 1. e2e4 e7e5.
        self.expect_at(12, 26, " P ")
        self.expect_at(9, 26, " P ")
        self.wait_for("Main Menu")
        # Back to the game saved here, with its level of one second a move.
        self.menu_item(6)
        self.wait_for("Select Game To Restore")
        self.keys(Keys.ENTER)
        self.wait_gone("Select Game To Restore")
        self.expect_at(2, 57, "1 Seconds Per Move")
        assert [row[:50] for row in self.rows()] == self.saved_board, "the board is not the saved game's"
        self.wait_for("Main Menu")

    def erase_from_storage(self):
        # Secondary Menu > Erase A Saved Game > the second file: gone from the browser's storage.
        self.keys(Keys.HOME, Keys.UP, Keys.ENTER)
        self.wait_for("Secondary Menu")
        self.menu_item(1)
        self.wait_for("Select Game To Erase")
        self.expect_at(8, 20, "Opening test")
        self.menu_item(2)
        self.wait_gone("Select Game To Erase")
        self.wait_for("Secondary Menu")
        names = self.driver.execute_script("return window.ochessPage.fileNames();")
        assert names == ["ocsavgm.000"], f"the page holds {names}"
        self.menu_item(0)
        self.wait_for("Main Menu")

    def mouse_click_on_squares(self):
        self.select_input(2)
        self.menu_item(3)
        self.wait_for("To Move With Mouse:")
        # The middle cells of d2 (row 19, column 21) and d4 (row 13, column 21).
        self.click_cell(19, 21)
        self.wait_for("Your Move Is: d2")
        self.click_cell(13, 21)
        self.wait_for("Your Move Is: d2d4")
        self.wait_gone("Your Move Is: d2d4")
        self.wait_for("To Move With Mouse:")
        self.expect_at(12, 20, " P ")
        self.expect_at(19, 20, "▒▒▒")
        self.keys(Keys.ESCAPE)
        self.wait_for("Main Menu")

    def listing_as_page(self):
        # Print Move History > Print To Printer: the listing opens as a page of its own.
        self.menu_item(4)
        self.wait_for("Select Print Media")
        self.menu_item(1)
        self.wait_until(lambda: self.driver.execute_script(
            "return document.getElementById('listing-dialog').open;"), "the listing's page")
        text = self.driver.execute_script("return document.getElementById('listing-text').textContent;")
        assert "LEVEL: 1 Seconds Per Move" in text, f"no level line in the listing:\n{text}"
        assert re.search(r"\n {4}1\. {9}e2-e4 ", text), f"no first move in the listing:\n{text}"
        assert re.search(r"\n {4}2\. {9}d2-d4 ", text), f"no second move in the listing:\n{text}"
        self.driver.find_element("id", "listing-close").click()
        self.wait_until(lambda: self.driver.execute_script(
            "return document.activeElement === document.getElementById('screen');"), "the focus back on the grid")
        self.wait_for("Main Menu")

    def quit_ends_the_page(self):
        self.menu_item(5)
        self.wait_for("Exit To DOS ? Confirm (Y/N)")
        self.keys("y")
        self.wait_until(lambda: "The game has ended." in self.driver.execute_script(
            "return document.getElementById('status').textContent;"), "the page's notice that the game ended")


CHECKS = [
    Check.title_page,
    Check.key_brings_main_menu,
    Check.editing_keys_in_name_field,
    Check.low_level_of_play,
    Check.typed_move_and_reply,
    Check.save_reload_restore,
    Check.download_and_upload,
    Check.erase_from_storage,
    Check.mouse_click_on_squares,
    Check.listing_as_page,
    Check.quit_ends_the_page,
]


def start_browser(profile, downloads):
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    driver_path = shutil.which("chromedriver")
    if chromium is None or driver_path is None:
        raise SystemExit("browser tests: chromium and chromedriver must be on PATH (scripts/setup.sh installs them)")
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for argument in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--window-size=1200,900", "--autoplay-policy=user-gesture-required",
                     f"--user-data-dir={profile}"):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    # Chromium's sandbox cannot start as root; any other user keeps it.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service(driver_path), options=options)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    site, artifacts = sys.argv[1], sys.argv[2]
    os.makedirs(artifacts, exist_ok=True)
    for old in os.listdir(artifacts):
        if old.startswith("failed-") and old.endswith(".png"):
            os.remove(os.path.join(artifacts, old))
    server = serve.make_server(site, 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    profile = tempfile.mkdtemp(prefix="ochess-chromium-")
    passed = failed = 0
    driver = None
    try:
        driver = start_browser(profile, os.path.join(profile, "downloads"))
        check = Check(driver, f"http://127.0.0.1:{server.server_port}/", artifacts, os.path.join(profile, "downloads"))
        for step in CHECKS:
            name = step.__name__
            if failed:
                print(f"not run: {name} (an earlier check failed)")
                failed += 1
                continue
            try:
                step(check)
                passed += 1
                print(f"ok: {name}", flush=True)
            except Exception as error:  # noqa: BLE001 - every failure is reported the same way
                failed += 1
                print(f"FAIL: {name}: {error}", flush=True)
                if not isinstance(error, AssertionError):
                    traceback.print_exc()
                try:
                    print("The screen:\n" + "\n".join(check.rows()))
                    driver.save_screenshot(os.path.join(artifacts, f"failed-{name}.png"))
                except Exception:  # noqa: BLE001 - the browser itself may be gone
                    pass
    finally:
        if driver is not None:
            driver.quit()
        server.shutdown()
        server.server_close()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"web: {passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
