#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build in a real browser: headless Chromium, driven through chromium-driver, loads the page
from a server on 127.0.0.1 and plays through it, checking the text of the screen's grid. Every wait
is for text on the page; the time-outs only bound a run that has already gone wrong. A first session
plays from a desktop's keyboard and mouse, a second one from a phone's touch screen (Chrome's mobile
emulation, held sideways and upright), which also reads the pixels of the board and a frame at four
page zooms and plays offline from the service worker's cache once the server has stopped.

Usage: browser_test.py SITE_DIR ARTIFACT_DIR"""

import os
import re
import shutil
import base64
import socket
import struct
import sys
import tempfile
import threading
import time
import traceback
import zlib

from selenium import webdriver
from selenium.common.exceptions import TimeoutException, WebDriverException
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
PHONE_SIDEWAYS = (844, 390)
PHONE_UPRIGHT = (390, 844)
STRIP_NAMES = ["Esc", "Enter", "Space", "Up", "Down", "Left", "Right", "Y", "N", "Backspace", "Keyboard"]
ZOOMS = (1, 1.25, 1.5, 2)
# A game with a castling and a promotion, a comment and a variation; White is to move at its end.
IMPORTED_PGN = """[Event "Browser test"]
[White "Anna"]
[Black "Boris"]
[Result "*"]

1. e4 d5 2. exd5 c6 3. dxc6 Nf6 {the pawn runs on} 4. cxb7 e6 5. bxa8=Q (5. bxc8=Q Qxc8) 5... Bc5
6. Nf3 O-O *
"""
REFUSED_PGN = "[White \"Anna\"]\n\n1. e4 e5 2. Ke3 *\n"
IMPORTED_FEN = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n"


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

    def cell_point(self, row, col):
        box = self.driver.execute_script(
            "const b = document.getElementById('screen').getBoundingClientRect();"
            "return [b.left, b.top, b.width, b.height];")
        return box[0] + (col + 0.5) * box[2] / SCREEN_COLUMNS, box[1] + (row + 0.5) * box[3] / SCREEN_ROWS

    def touch(self, x, y):
        """A finger put down and lifted again at one point of the page."""
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def tap_cell(self, row, col):
        self.touch(*self.cell_point(row, col))

    def tap_key(self, name):
        """A tap on the key strip's button of that accessible name."""
        x, y = self.driver.execute_script(
            "const b = document.querySelector(`#key-strip button[aria-label=\"${arguments[0]}\"]`)"
            ".getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2];", name)
        self.touch(x, y)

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

    def upload_pgn_and_play(self):
        # "Saved games..." takes a PGN file: it becomes the next saved game, named by its players.
        self.select_input(0)
        pgn = os.path.join(self.downloads, "anna-boris.pgn")
        with open(pgn, "w", encoding="utf-8") as file:
            file.write(IMPORTED_PGN)
        self.driver.find_element("id", "saves-button").click()
        self.driver.find_element("id", "upload").send_keys(pgn)
        result = lambda: self.driver.find_element("id", "upload-result").text  # noqa: E731
        self.wait_until(lambda: '"anna-boris.pgn" as ocsavgm.001' in result(), "the word that the PGN was loaded")
        # A game with an illegal move, and a saved game whose second move is not the one its board
        # shows, are refused in one line each, and nothing is stored.
        with open(UPLOADED_GAME, "rb") as file:
            damaged = file.read().replace(b"\r\n13348 ", b"\r\n13604 ")
        for name, contents, why in (("refused.pgn", REFUSED_PGN.encode(), "move 3 'Ke3': not a legal move"),
                                    ("damaged.sav", damaged, "is a saved game that cannot be restored")):
            path = os.path.join(self.downloads, name)
            with open(path, "wb") as file:
                file.write(contents)
            self.driver.find_element("id", "upload").send_keys(path)
            self.wait_until(lambda: f'"{name}"' in result() and "Nothing was loaded" in result(),
                            f"the word that {name} was refused")
            assert why in result() and "\n" not in result(), f'the page says "{result()}"'
            names = self.driver.execute_script("return window.ochessPage.fileNames().sort();")
            assert names == ["ocsavgm.000", "ocsavgm.001"], f"the page holds {names} after {name}"
        # A FEN too, described by its file's name.
        fen = os.path.join(self.downloads, "position.fen")
        with open(fen, "w", encoding="utf-8") as file:
            file.write(IMPORTED_FEN)
        self.driver.find_element("id", "upload").send_keys(fen)
        self.wait_until(lambda: '"position.fen" as ocsavgm.002' in result(), "the word that the FEN was loaded")
        self.driver.find_element("id", "saves-close").click()
        # Restore lists the game and puts it on the board: the new queen on a8, Black castled.
        self.menu_item(6)
        self.wait_for("Select Game To Restore")
        self.expect_at(7, 20, "Anna - Boris ")
        self.expect_at(8, 20, "Imported from position.fen ")
        self.keys(Keys.DOWN, Keys.ENTER)
        self.wait_gone("Select Game To Restore")
        self.expect_at(1, 3, "Q")  # a8
        self.expect_at(1, 33, "R")  # f8
        self.expect_at(1, 39, "K")  # g8
        self.expect_at(1, 26, "▓▓▓")  # e8, where the king stood
        self.expect_at(13, 26, "▓▓▓")  # e4, the pawn that made its way to a8
        self.expect_at(16, 33, "N")  # f3
        self.wait_for("Main Menu")
        # The game goes on: the player's move with White, then the computer's, told in the panel
        # that still holds the report of the game before.
        before = self.rows()[3:6]
        self.menu_item(3)
        self.wait_for("Enter Your Move:")
        self.keys("d2d4", Keys.ENTER)
        self.wait_until(lambda: self.rows()[3].startswith("My Move:", 50) and self.rows()[3:6] != before,
                        "the computer's reply")
        self.expect_at(12, 20, " P ")
        self.wait_for("Enter Your Move:")
        self.keys("m", Keys.ENTER)
        self.wait_for("Main Menu")

    def think_ahead_then_typed_move(self):
        # Secondary Menu > Toggle Think Ahead, in a new game: once the computer has left its book it
        # thinks on the player's time after its move; a key ends that, and the move typed then shows
        # in the field and is played.
        self.select_input(0)
        self.menu_item(9)
        self.wait_for("New Game ?    Confirm (Y/N)")
        self.keys("y")
        self.wait_for("Main Menu")
        self.menu_item(12)
        self.wait_for("Secondary Menu")
        self.menu_item(7)
        self.menu_item(0)
        self.wait_for("Main Menu")
        self.menu_item(3)
        self.wait_for("Enter Your Move:")
        thinking = "Hit Any Key To Enter Move."
        came = None
        # Pawn moves on the edges, each typed once the entry is up and seen on its square (the
        # square's middle row) before the screen is read for what comes next.
        for move, row, col in (("a2a3", 16, 2), ("h2h3", 16, 44), ("a3a4", 13, 2), ("h3h4", 13, 44),
                               ("b2b3", 16, 8)):
            self.keys(move)
            self.wait_until(lambda: self.text_at(22, 50, 5) == move + " ", f"{move} in the field")
            self.keys(Keys.ENTER)
            self.wait_until(lambda: self.text_at(row, col, 3) == "╔╧╗", f"the pawn of {move} on its square")
            self.wait_until(lambda: any(thinking in r or "Enter Your Move:" in r for r in self.rows()),
                            "the entry or the thinking ahead")
            came = thinking if any(thinking in r for r in self.rows()) else "entry"
            if came == thinking:
                break
        assert came == thinking, "the computer never thought ahead"
        # Past the first iteration (its line on row 5), a key stops the search; the search takes it.
        self.wait_until(lambda: re.match(r" *[0-9]+[.&+-]", self.rows()[5][50:]), "the first iteration's line")
        self.keys("x")
        self.wait_for("Enter Your Move:")
        self.keys("g")
        self.wait_until(lambda: self.text_at(22, 50, 5) == "g    ", "the first key of the move in the field")
        self.keys("1f3")
        self.wait_until(lambda: self.text_at(22, 50, 5) == "g1f3 ", "the whole move in the field")
        self.keys(Keys.ENTER)
        self.wait_until(lambda: self.text_at(16, 32, 3) == " N║", "the knight on f3")
        self.wait_until(lambda: any(thinking in r or "Enter Your Move:" in r for r in self.rows()),
                        "the entry or the thinking ahead after the computer's move")
        if any(thinking in r for r in self.rows()):
            self.wait_until(lambda: re.match(r" *[0-9]+[.&+-]", self.rows()[5][50:]), "the first iteration's line")
            self.keys(" ")
        self.wait_for("Enter Your Move:")
        self.keys("m", Keys.ENTER)
        self.wait_for("Main Menu")
        # Think ahead off again.
        self.menu_item(12)
        self.wait_for("Secondary Menu")
        self.menu_item(7)
        self.menu_item(0)
        self.wait_for("Main Menu")

    def quit_ends_the_page(self):
        self.menu_item(5)
        self.wait_for("Exit To DOS ? Confirm (Y/N)")
        self.keys("y")
        self.wait_until(lambda: "The game has ended." in self.driver.execute_script(
            "return document.getElementById('status').textContent;"), "the page's notice that the game ended")


def read_png(data):
    """Width, height, channels and the rows of bytes of an 8-bit, non-interlaced RGB or RGBA PNG, as
    Chromium's screenshots are."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    assert depth == 8 and colour in (2, 6) and interlace == 0, "an unexpected PNG form"
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                corner = previous[x - channels] if x >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def near(a, b, tolerance=24):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def between(colour, one, other, tolerance=8):
    """One of two colours, or a blend of them where two squares meet; never the cells' background."""
    return all(min(a, b) - tolerance <= c <= max(a, b) + tolerance for c, a, b in zip(colour, one, other))


class TouchCheck(Check):
    """The checks on a phone, each going on from where the one before left."""

    def metrics(self, size, scale=1, mobile=True):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": size[0], "height": size[1], "deviceScaleFactor": scale, "mobile": mobile})
        self.wait_until(lambda: self.driver.execute_script("return window.innerWidth;") == size[0],
                        f"a window {size[0]} wide")
        # The page fits the screen on the resize event; one frame later it is drawn.
        self.driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[0]));")

    def boxes(self):
        return self.driver.execute_script("""
            const box = id => { const b = document.getElementById(id).getBoundingClientRect();
                                return {left: b.left, top: b.top, right: b.right, bottom: b.bottom}; };
            return {screen: box('screen'), strip: box('key-strip'), hint: !document.getElementById('turn-hint').hidden,
                    width: innerWidth, height: innerHeight,
                    scrollWidth: document.documentElement.scrollWidth,
                    scrollHeight: document.documentElement.scrollHeight};""")

    def wait_bar(self, label):
        """Until a menu waits for its choice: its bar (bright white on red) stands on that label."""
        self.wait_until(lambda: self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#screen .row span.b4')).some(s => s.textContent === arguments[0]);",
            label), f'the bar on "{label}"')

    def tap_leaves_title_page(self):
        self.served.reset()
        self.start_page()
        self.metrics(PHONE_SIDEWAYS)
        names = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#key-strip button')).map(b => b.getAttribute('aria-label'));")
        assert names == STRIP_NAMES, f"the key strip has {names}"
        self.tap_cell(10, 40)
        self.wait_bar("Make A Move")
        # What a first visit downloads: the page, its script, style, icon and program, and the
        # service worker's copies (answered "not modified" where the browser has the file).
        self.driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]());")
        print(f"first visit: {self.served.total} bytes in {self.served.count} answers", flush=True)

    def sideways_fits_without_scrolling(self):
        b = self.boxes()
        assert b["scrollWidth"] <= b["width"] and b["scrollHeight"] <= b["height"], f"the page scrolls: {b}"
        for name in ("screen", "strip"):
            box = b[name]
            assert box["left"] >= 0 and box["top"] >= 0 and box["right"] <= b["width"] and box["bottom"] <= b["height"], \
                f"the {name} is not wholly in view: {b}"
        assert b["strip"]["top"] >= b["screen"]["bottom"] - 1, f"the key strip is not under the screen: {b}"
        assert not b["hint"], "the hint to turn the phone shows while it is sideways"

    def upright_takes_the_full_width(self):
        self.metrics(PHONE_UPRIGHT)
        b = self.boxes()
        assert b["screen"]["right"] - b["screen"]["left"] >= 0.97 * b["width"], f"the screen is narrower than the phone: {b}"
        assert b["scrollWidth"] <= b["width"], f"the page scrolls sideways: {b}"
        assert b["strip"]["top"] >= b["screen"]["bottom"] - 1, f"the key strip is not under the screen: {b}"
        assert b["hint"], "no hint that turning the phone gives larger text"
        text = self.driver.execute_script("return document.getElementById('turn-hint').textContent;")
        assert "larger text" in text, f'the hint says "{text}"'
        self.metrics(PHONE_SIDEWAYS)
        assert not self.boxes()["hint"], "the hint stays once the phone is turned"
        self.metrics(PHONE_UPRIGHT)
        assert not self.boxes()["hint"], "the hint comes a second time"
        self.metrics(PHONE_SIDEWAYS)

    def taps_play_a_move(self):
        # The page starts with mouse entry: taps on e2 and e4, then the computer's reply from the book.
        # The opening's name would hold the reply up for the five seconds its box shows; without
        # it the time is the book's and the page's own.
        self.tap_cell(7, 55)  # "Announce Openings (Toggle)": off
        self.wait_bar("Announce Openings (Toggle)")
        self.tap_cell(10, 55)
        self.wait_for("To Move With Mouse:")
        self.tap_cell(19, 27)
        self.wait_for("Your Move Is: e2")
        self.tap_cell(13, 27)
        start = time.monotonic()
        self.wait_until(lambda: self.rows()[3][50:58] == "My Move:", "the computer's reply")
        print(f"book reply: {time.monotonic() - start:.2f} s after the tap on e4 (openings not announced)", flush=True)
        self.expect_at(12, 26, " P ")
        self.wait_for("To Move With Mouse:")
        self.tap_key("Esc")
        self.wait_bar("Make A Move")

    def answer_new_game_by_tap(self, column):
        # "Start A New Game" chosen by a tap, its question answered by a tap on the Y or the N.
        self.tap_cell(16, 55)
        self.wait_for("New Game ?    Confirm (Y/N)")
        self.tap_cell(21, column)
        self.wait_bar("Start A New Game")

    def yes_no_by_tap(self):
        # Answered N: the game goes on.
        self.answer_new_game_by_tap(75)
        self.expect_at(12, 26, " P ")

    def new_game_by_tap(self):
        # Answered Y: the board is set up afresh.
        self.answer_new_game_by_tap(73)
        self.expect_at(12, 26, "▓▓▓")

    def save_and_restore_by_taps_and_keys(self):
        self.tap_cell(14, 55)  # "Save The Current Game"
        self.wait_for("Select File Type")
        self.tap_cell(8, 55)  # "Save To New File"
        self.wait_for("Saved Game Description")
        self.wait_until(lambda: self.driver.execute_script("return window.ochessPage.textField.width;") > 0,
                        "the description field")
        row = self.driver.execute_script("return window.ochessPage.textField.row;")
        self.tap_cell(row, 30)
        self.wait_until(lambda: self.driver.execute_script(
            "return document.activeElement === document.getElementById('typing');"), "the device's keyboard")
        # A touch screen's keyboard types text into the focused field, as an input method does.
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "Phone game"})
        self.wait_for("Phone game")
        self.tap_key("Enter")
        self.wait_gone("Saved Game Description")
        self.wait_bar("Save The Current Game")
        names = self.driver.execute_script("return window.ochessPage.fileNames();")
        assert names == ["ocsavgm.000"], f"the page holds {names}"
        board = [r[:50] for r in self.rows()]
        # A new game (Y by a tap), then "Restore A Saved Game" with the strip's Up and Enter.
        self.new_game_by_tap()
        self.tap_cell(13, 55)  # "Restore A Saved Game", past the bar on "Start A New Game"
        self.wait_for("Select Game To Restore")
        self.expect_at(6, 20, "Phone game")
        self.tap_cell(6, 25)
        self.wait_gone("Select Game To Restore")
        self.wait_until(lambda: [r[:50] for r in self.rows()] == board, "the saved board")
        self.wait_bar("Restore A Saved Game")
        # The strip's arrows and Enter work the menus as the keyboard's do; Esc in the list of games
        # chooses its first one.
        self.tap_key("Down")
        self.tap_key("Up")
        self.tap_key("Enter")
        self.wait_for("Select Game To Restore")
        self.tap_key("Esc")
        self.wait_gone("Select Game To Restore")
        self.wait_bar("Restore A Saved Game")
        # A new game again, so that the middle ranks are empty for the seams.
        self.new_game_by_tap()

    def no_seams_at_any_zoom(self):
        for zoom in ZOOMS:
            self.metrics((round(800 / zoom), round(560 / zoom)), zoom, mobile=False)
            self.expect_no_seams(zoom)

    def expect_no_seams(self, zoom):
        box = self.driver.execute_script(
            "const b = document.getElementById('screen').getBoundingClientRect();"
            "return [b.left, b.top, b.width, b.height];")
        cell_w, cell_h = box[2] / SCREEN_COLUMNS, box[3] / SCREEN_ROWS
        # The middle ranks (rows 6 to 17, the files on columns 1 to 48) and the main menu's frame.
        clip = {"x": box[0], "y": box[1] + 6 * cell_h, "width": 52 * cell_w, "height": 14 * cell_h, "scale": zoom}
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": clip})
        png = base64.b64decode(shot["data"])
        with open(os.path.join(self.artifacts, f"seams-{zoom}.png"), "wb") as file:
            file.write(png)
        width, height, channels, rows = read_png(png)
        sx, sy = width / clip["width"], height / clip["height"]

        def pixel(x, y):
            line = rows[min(int(y), height - 1)]
            at = min(int(x), width - 1) * channels
            return tuple(line[at:at + 3])

        def cell_x(col, share=0.5):
            return (col + share) * cell_w * sx

        def cell_y(row, share=0.5):
            return (row - 6 + share) * cell_h * sy

        light, dark = pixel(cell_x(1), cell_y(6)), pixel(cell_x(7), cell_y(6))
        assert not near(light, dark, 8), f"at {zoom}: the squares are one colour {light}"
        # Down through the middle of each file and across the middle of each row, only the two
        # squares' colours: a seam would show the cells' background between them.
        top, bottom = int(cell_y(6, 0)) + 3, int(cell_y(18, 0)) - 3
        for file in range(8):
            x = cell_x(1 + 6 * file + 2)
            for y in range(top, bottom):
                got = pixel(x, y)
                assert between(got, light, dark), \
                    f"at {zoom} zoom: a seam on file {'abcdefgh'[file]}, {y - top} px down the middle ranks: {got} between {light} and {dark}"
        left, right = int(cell_x(1, 0)) + 3, int(cell_x(49, 0)) - 3
        for row in range(6, 18):
            y = cell_y(row)
            for x in range(left, right):
                got = pixel(x, y)
                assert between(got, light, dark), \
                    f"at {zoom} zoom: a seam on row {row}, {x - left} px along it: {got}"
        # The frame's left side (column 50, rows 7 to 19): on every pixel row both of its lines,
        # each a run of pixels at least a third of the way from the background to the line's colour.
        line_colour, back = (0xaa, 0xaa, 0xaa), (0x00, 0x00, 0xaa)
        full = sum(abs(a - b) for a, b in zip(line_colour, back))
        xs = range(int(cell_x(50, 0)) - 2, int(cell_x(51, 0)) + 1)
        for y in range(int(cell_y(7, 0)), int(cell_y(20, 0))):
            lit = [3 * sum(abs(a - b) for a, b in zip(pixel(x, y), back)) >= full for x in xs]
            runs = sum(1 for i, on in enumerate(lit) if on and (i == 0 or not lit[i - 1]))
            assert runs >= 2, f"at {zoom} zoom: a gap in the frame's side at pixel row {y}"

    def offline_reload(self):
        self.metrics(PHONE_SIDEWAYS)
        cache = self.driver.execute_async_script("""
            const done = arguments[0];
            navigator.serviceWorker.ready.then(() => caches.keys()).then(done, () => done(null));""")
        worker = open(os.path.join(self.site, "service-worker.js"), encoding="utf-8").read()
        name = re.search(r"const CACHE = '([^']+)'", worker).group(1)
        assert cache == [name], f"the caches are {cache}, expected [{name}]"
        self.served.stop()
        self.driver.refresh()
        self.wait_for("Hit Any Key To Continue ...")
        self.tap_cell(10, 40)
        self.wait_bar("Make A Move")
        self.tap_cell(10, 55)
        self.wait_for("To Move With Mouse:")
        self.tap_cell(19, 21)
        self.tap_cell(13, 21)
        self.wait_until(lambda: self.rows()[3][50:58] == "My Move:", "the computer's reply offline")
        self.expect_at(12, 20, " P ")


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
    Check.upload_pgn_and_play,
    Check.think_ahead_then_typed_move,
    Check.quit_ends_the_page,
]

TOUCH_CHECKS = [
    TouchCheck.tap_leaves_title_page,
    TouchCheck.sideways_fits_without_scrolling,
    TouchCheck.upright_takes_the_full_width,
    TouchCheck.taps_play_a_move,
    TouchCheck.yes_no_by_tap,
    TouchCheck.save_and_restore_by_taps_and_keys,
    TouchCheck.no_seams_at_any_zoom,
    TouchCheck.offline_reload,
]


class Served:
    """The page's own server on 127.0.0.1, counting what it sends; it can be stopped for the offline
    check and stopped again at the end."""

    def __init__(self, site):
        self.total = self.count = 0
        served = self

        class CountingHandler(serve.GameRequestHandler):
            def copyfile(self, source, outputfile):
                start = source.tell()
                super().copyfile(source, outputfile)
                served.total += source.tell() - start

            def send_response(self, code, message=None):
                served.count += 1
                super().send_response(code, message)

        self.server = serve.make_server(site, 0, CountingHandler)
        self.port = self.server.server_port
        self.running = True
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def reset(self):
        self.total = self.count = 0

    def stop(self):
        if self.running:
            self.running = False
            self.server.shutdown()
            self.server.server_close()


class BrowserMissing(Exception):
    """Why Chromium or its driver could not be started, in one line."""


def start_browser(profile, downloads):
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    driver_path = shutil.which("chromedriver")
    if chromium is None:
        raise BrowserMissing("chromium is not installed (scripts/setup.sh installs the package chromium)")
    if driver_path is None:
        raise BrowserMissing("chromedriver is missing (scripts/setup.sh installs the package chromium-driver)")
    # The driver listens on localhost, and Selenium reaches it by that name.
    try:
        socket.getaddrinfo("localhost", None)
    except socket.gaierror:
        raise BrowserMissing("the name localhost does not resolve: /etc/hosts has no line "
                             "\"127.0.0.1 localhost\"; add it and run the tests again") from None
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
    service = Service(driver_path)
    try:
        return webdriver.Chrome(service=service, options=options)
    except WebDriverException as error:
        text = (error.msg or str(error)).strip()
        first = text.splitlines()[0] if text else "no reason given"
        if "Can not connect to the Service" in text or "refused" in text.lower():
            raise BrowserMissing(f"chromedriver's port {getattr(service, 'port', '?')} on localhost refused the "
                                 "connection") from None
        raise BrowserMissing(f"chromedriver could not start Chromium: {first}") from None
    except (ConnectionError, OSError) as error:
        port = getattr(service, "port", "?")
        if isinstance(error, ConnectionRefusedError) or "refused" in str(error).lower():
            raise BrowserMissing(f"chromedriver's port {port} on localhost refused the connection") from None
        raise BrowserMissing(f"chromedriver could not be reached on localhost:{port}: {error}") from None


def run_checks(check, steps, driver):
    passed = failed = 0
    for step in steps:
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
                driver.save_screenshot(os.path.join(check.artifacts, f"failed-{name}.png"))
            except Exception:  # noqa: BLE001 - the browser itself may be gone
                pass
    return passed, failed


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    site, artifacts = sys.argv[1], sys.argv[2]
    os.makedirs(artifacts, exist_ok=True)
    for old in os.listdir(artifacts):
        if old.startswith("failed-") and old.endswith(".png"):
            os.remove(os.path.join(artifacts, old))
    served = Served(site)
    passed = failed = 0
    profiles = []
    try:
        # The desktop, then the phone, each in a browser profile of its own.
        for check_class, steps in ((Check, CHECKS), (TouchCheck, TOUCH_CHECKS)):
            if failed:
                failed += len(steps)
                continue
            profile = tempfile.mkdtemp(prefix="ochess-chromium-")
            profiles.append(profile)
            downloads = os.path.join(profile, "downloads")
            try:
                driver = start_browser(profile, downloads)
            except BrowserMissing as why:
                print(f"web: the browser tests cannot run: {why}", flush=True)
                return 1
            try:
                check = check_class(driver, f"http://127.0.0.1:{served.port}/", artifacts, downloads)
                check.served = served
                check.site = site
                if check_class is TouchCheck:
                    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
                result = run_checks(check, steps, driver)
                passed += result[0]
                failed += result[1]
            finally:
                driver.quit()
    finally:
        served.stop()
        for profile in profiles:
            shutil.rmtree(profile, ignore_errors=True)
    print(f"web: {passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
