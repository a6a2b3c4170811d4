#!/usr/bin/env python3
"""The leaderboard page in a real browser.

Starts gravewick-server on a scratch SQLite file with a clock of the test's own,
seeds players through the game's requests, then drives headless Chromium through
chromedriver (the W3C WebDriver protocol, spoken here with the standard library):
the rows and their order, a name holding markup shown as text, a Korean name, the
tabs, the refresh after a new result, a phone-sized window in Korean.

Exit 0 on success, 1 on a failure, 77 when Chromium cannot start at all.
  leaderboard_page_test.py --server PATH [--work DIR] [--screenshots DIR]
"""
import argparse
import base64
import json
import os
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

SKIP = 77
DAY = 24 * 3600
TODAY = 1798070400 + 10 * 3600  # 2026-12-24 10:00 UTC
MARKUP_NAME = "<b>x</b>&amp;"
KOREAN_NAME = "좀비사냥꾼"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def http(url, data=None, method=None, timeout=30):
    body = None if data is None else json.dumps(data).encode()
    req = urllib.request.Request(url, data=body, method=method or ("POST" if body is not None else "GET"))
    if body is not None:
        req.add_header("Content-Type", "application/json")
    try:
        with urllib.request.urlopen(req, timeout=timeout) as res:
            return res.status, res.read().decode()
    except urllib.error.HTTPError as e:
        return e.code, e.read().decode()


def wait_until(what, probe, seconds):
    deadline = time.monotonic() + seconds
    last = None
    while time.monotonic() < deadline:
        try:
            last = probe()
            if last:
                return last
        except (Failure, urllib.error.URLError, ConnectionError):
            pass
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what} (last: {last!r})")


class Server:
    def __init__(self, exe, work):
        self.exe, self.work = exe, work
        self.clock = os.path.join(work, "clock")
        self.db = os.path.join(work, "gravewick.db")
        self.proc = None
        self.port = 0

    def set_time(self, unix):
        with open(self.clock + ".tmp", "w") as f:
            f.write(str(unix))
        os.replace(self.clock + ".tmp", self.clock)

    def start(self):
        self.port = free_port()
        log = open(os.path.join(self.work, "server.out"), "ab")
        self.proc = subprocess.Popen(
            [self.exe, "--listen", f"127.0.0.1:{self.port}", "--db", "sqlite:" + self.db, "--test-clock", self.clock,
             "--access-log", "off", "--rate-ip", "0", "--rate-id", "0", "--rate-name", "0", "--threads", "2"],
            stdout=log, stderr=subprocess.STDOUT, env=dict(os.environ, TZ="UTC"))
        wait_until("the server", lambda: http(self.url("/healthz"), timeout=2)[0] == 200, 30)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(timeout=30)
        self.proc = None

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def game(self, script, **keys):
        status, body = http(self.url("/gravewick/" + script + ".php?" + urllib.parse.urlencode(keys)))
        check(status == 200, f"{script}: {status} {body}")
        return body

    def player(self, device, name, level, character, score, kills, secs):
        if name:
            check(self.game("updateName", id=device, name=name) == "1002|", f"name {name} refused")
        self.game("updateRank", id=device, name=name, level=level, type=character, score=score, kill=kills, time=secs)


class Browser:
    """One chromedriver session; chromedriver itself runs as a child of this test."""

    def __init__(self, work, language, mobile=False):
        self.port = free_port()
        self.driver = subprocess.Popen(["chromedriver", f"--port={self.port}"], stdout=subprocess.DEVNULL,
                                       stderr=open(os.path.join(work, "chromedriver.out"), "ab"))
        self.base = f"http://127.0.0.1:{self.port}"
        self.session = None
        try:
            wait_until("chromedriver", lambda: http(self.base + "/status", timeout=2)[0] == 200, 20)
        except Failure:
            self.quit()
            raise
        profile = tempfile.mkdtemp(prefix="chrome-", dir=work)
        args = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                f"--user-data-dir={profile}", f"--lang={language}", "--window-size=1100,900"]
        options = {"args": args, "prefs": {"intl.accept_languages": language}}
        if shutil.which("chromium"):
            options["binary"] = shutil.which("chromium")
        if mobile:
            options["mobileEmulation"] = {"deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 2},
                                          "userAgent": "Mozilla/5.0 (Linux; Android 14) Mobile"}
        status, body = http(self.base + "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": options, "goog:loggingPrefs": {"browser": "ALL"}}}},
            timeout=60)
        if status != 200:
            self.quit()
            raise RuntimeError(f"no browser session: {body[:400]}")
        self.session = json.loads(body)["value"]["sessionId"]

    def call(self, method, path, data=None):
        status, body = http(f"{self.base}/session/{self.session}{path}", data, method)
        value = json.loads(body)["value"] if body else None
        if status != 200:
            raise Failure(f"webdriver {path}: {value}")
        return value

    def go(self, url):
        self.call("POST", "/url", {"url": url})

    def js(self, script, *args):
        return self.call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def click(self, selector):
        element = self.call("POST", "/element", {"using": "css selector", "value": selector})
        self.call("POST", f"/element/{list(element.values())[0]}/click", {})

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.call("GET", "/screenshot")))

    def console(self):
        status, body = http(f"{self.base}/session/{self.session}/se/log", {"type": "browser"})
        return json.loads(body)["value"] if status == 200 else []

    def quit(self):
        if self.session:
            http(f"{self.base}/session/{self.session}", method="DELETE")
            self.session = None
        if self.driver.poll() is None:
            self.driver.terminate()
            try:
                self.driver.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.driver.kill()


ROWS = """return Array.from(document.querySelectorAll('#rows tr')).map(tr => ({
  rank: tr.querySelector('.rank').textContent,
  name: tr.querySelector('.name').textContent,
  level: tr.querySelector('.level').textContent,
  figure: tr.querySelector('.figure').textContent,
  face: tr.querySelector('.face img') ? tr.querySelector('.face img').dataset.character : null,
  markup: tr.querySelector('.name').children.length}));"""


def loaded(browser, board):
    return browser.js("return document.body.dataset.loaded || ''") == board


def seed(server):
    # Yesterday: two players who do not play today.
    server.set_time(TODAY - DAY)
    server.start()
    server.player("dev-y1", "Yester One", 9, 0, 900, 90, 900)
    server.player("dev-y2", "Yester Two", 8, 1, 800, 95, 800)
    # Today: 55 players, so the page must stop at 50.
    server.set_time(TODAY)
    for i in range(1, 56):
        server.player(f"dev-{i}", f"Runner {i:02d}", i, i % 4, 1000 * i, 200 - i, 30 * i)
    server.player("dev-ko", KOREAN_NAME, 33, 2, 47500, 500, 10)
    server.player("dev-markup", "Markup", 7, 3, 52500, 1, 1)
    server.stop()
    # A name the registration rules would refuse today, as an older store or an
    # operator's edit may hold: the page must still show it as text.
    with sqlite3.connect(server.db) as db:
        db.execute("UPDATE players SET name = ?, name_key = ? WHERE name = 'Markup'", (MARKUP_NAME, MARKUP_NAME))
    server.start()


def desktop_checks(server, browser, shots):
    browser.go(server.url("/?every=1"))
    wait_until("today's scores", lambda: loaded(browser, "today/0"), 20)
    rows = browser.js(ROWS)
    check(len(rows) == 50, f"{len(rows)} rows instead of 50")
    check([r["rank"] for r in rows] == [str(i) for i in range(1, 51)], "ranks are not 1..50 in order")
    check(rows[0]["name"] == "Runner 55" and rows[0]["figure"] == "55,000", f"first row {rows[0]}")
    check(rows[3]["name"] == MARKUP_NAME, f"fourth row {rows[3]}")
    check(rows[3]["markup"] == 0 and rows[3]["face"] == "3", "the markup name was parsed or lost its face")
    check(rows[9]["name"] == KOREAN_NAME and rows[9]["level"] == "33", f"tenth row {rows[9]}")
    check(browser.js("return document.querySelectorAll('b').length") == 0, "a <b> element appeared")
    check(browser.js("return document.documentElement.lang") == "en", "the page is not in English")
    check(browser.js("return document.querySelector('h1').textContent") == "Gravewick leaderboard", "heading")
    scores = [int(r["figure"].replace(",", "")) for r in rows]
    check(scores == sorted(scores, reverse=True), "scores are not best first")
    if shots:
        browser.screenshot(os.path.join(shots, "leaderboard.png"))

    # Tabs: kills today, then yesterday's kills.
    browser.click('nav.lists button[data-type="1"]')
    wait_until("today's kills", lambda: loaded(browser, "today/1"), 20)
    rows = browser.js(ROWS)
    check(rows[0]["name"] == KOREAN_NAME and rows[0]["figure"] == "500", f"kills first row {rows[0]}")
    check(rows[1]["name"] == "Runner 01" and rows[1]["figure"] == "199", f"kills second row {rows[1]}")
    check(browser.js("return document.getElementById('figure-head').textContent") == "Kills", "figure column")
    browser.click('nav.days button[data-day="yesterday"]')
    wait_until("yesterday's kills", lambda: loaded(browser, "yesterday/1"), 20)
    rows = browser.js(ROWS)
    check([r["name"] for r in rows] == ["Yester Two", "Yester One"], f"yesterday {rows}")
    check(browser.js("return document.getElementById('date').textContent") == "2026-12-23", "yesterday's date")
    browser.click('nav.lists button[data-type="2"]')
    wait_until("yesterday's time", lambda: loaded(browser, "yesterday/2"), 20)
    check(browser.js(ROWS)[0]["figure"] == "15:00", "survival time is not shown as minutes and seconds")

    # Refresh: a new best result shows up on the open page without a reload.
    browser.click('nav.days button[data-day="today"]')
    browser.click('nav.lists button[data-type="0"]')
    wait_until("today's scores again", lambda: loaded(browser, "today/0"), 20)
    browser.js("window.stillHere = true;")
    server.player("dev-new", "Newcomer", 2, 1, 99000, 1, 1)
    wait_until("the new result on the page",
               lambda: browser.js(ROWS)[0]["name"] == "Newcomer" and browser.js("return window.stillHere === true"),
               30)
    check(len(browser.js(ROWS)) == 50, "the refreshed list is not 50 long")
    blocked = [e for e in browser.console() if "Content Security Policy" in e.get("message", "")]
    check(not blocked, f"the policy blocked something: {blocked}")


def phone_checks(server, browser, shots):
    browser.go(server.url("/"))
    wait_until("the phone page", lambda: loaded(browser, "today/0"), 20)
    check(browser.js("return window.innerWidth") == 390, "not a phone-sized window")
    check(browser.js("return document.documentElement.scrollWidth <= window.innerWidth"), "the page scrolls sideways")
    check(browser.js("return document.documentElement.lang") == "ko", "the page is not in Korean")
    check(browser.js("return document.querySelector('h1').textContent") == "Gravewick 순위표", "Korean heading")
    check(browser.js("return document.querySelector('nav.days button').textContent") == "오늘", "Korean tab")
    rows = browser.js(ROWS)
    check(len(rows) == 50 and rows[0]["name"] == "Newcomer", "phone rows")
    # Every row's figure is inside the window, not cut off at the right.
    check(browser.js("return Array.from(document.querySelectorAll('#rows .figure'))"
                     ".every(td => td.getBoundingClientRect().right <= window.innerWidth)"), "figures cut off")
    if shots:
        browser.screenshot(os.path.join(shots, "leaderboard_phone_ko.png"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--work")
    parser.add_argument("--screenshots", help="folder for the screenshots (the test's work folder by default)")
    args = parser.parse_args()
    if not shutil.which("chromedriver"):
        print("SKIP: chromedriver is not installed (Debian: chromium chromium-driver)")
        return SKIP
    work = tempfile.mkdtemp(prefix="gw-web-", dir=args.work)
    shots = args.screenshots or work
    os.makedirs(shots, exist_ok=True)
    server = Server(args.server, work)
    browsers = []
    try:
        seed(server)
        try:
            desktop = Browser(work, "en-US")
        except RuntimeError as e:
            print(f"SKIP: Chromium cannot start here: {e}")
            return SKIP
        browsers.append(desktop)
        desktop_checks(server, desktop, shots)
        desktop.quit()
        phone = Browser(work, "ko-KR", mobile=True)
        browsers.append(phone)
        phone_checks(server, phone, shots)
        print(f"ok: leaderboard page checked in Chromium; screenshots in {shots}")
        return 0
    except Failure as e:
        print(f"FAIL: {e}")
        return 1
    finally:
        for b in browsers:
            b.quit()
        server.stop()
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
