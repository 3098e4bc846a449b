#!/usr/bin/python3
"""The robot in a real browser: Debian's chromium, headless, driven by chromium-driver through
python3-selenium. Uploads a log through the form, reads the receipt, finds the log in the list
received, logs in as the organiser and publishes. Talks to 127.0.0.1 only.

usage: browser_test.py ROBOT_BINARY SOURCE_DIR WORK_DIR [--screenshots DIR]
"""
import os
import re
import shutil
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.support.ui import WebDriverWait

PASSWORD = "a long organiser password"


def start_robot(robot, data):
    out = open(data + ".out", "w")
    proc = subprocess.Popen([robot, "serve", "--data", data, "--listen", "127.0.0.1:0",
                             "--period", "2026-03-21T12:00", "2026-03-22T12:00",
                             "--deadline", "2099-01-01T00:00"], stdout=out, stderr=subprocess.STDOUT,
                            stdin=subprocess.DEVNULL)
    for _ in range(500):
        text = open(data + ".out").read()
        m = re.search(r"http://127\.0\.0\.1:(\d+)/\n", text)
        if m:
            return proc, int(m.group(1))
        if proc.poll() is not None:
            break
        time.sleep(0.02)
    raise SystemExit("the robot did not start: " + open(data + ".out").read())


def browser(width=1100, height=800):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
              "--window-size=%d,%d" % (width, height)):
        options.add_argument(a)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    # A click that submits a form returns before the next page is there: lookups wait for it.
    driver.implicitly_wait(10)
    return driver


def click_and_load(driver, element):
    # A click on a link or a submit button returns before the next page has loaded. The old page
    # carries a mark; the next one is there once a complete document lacks it. (Waiting for the old
    # <html> element to go stale races chromedriver, which may then report the node as foreign to
    # the document instead of stale.)
    driver.execute_script("window.vdxPreviousPage = true;")
    element.click()

    def next_page_loaded(d):
        try:
            return d.execute_script(
                "return window.vdxPreviousPage === undefined && document.readyState === 'complete';")
        except WebDriverException:
            return False  # the navigation is under way

    WebDriverWait(driver, 10).until(next_page_loaded)


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def main():
    robot, source, work = sys.argv[1:4]
    shots = sys.argv[sys.argv.index("--screenshots") + 1] if "--screenshots" in sys.argv else None
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    proc, port = start_robot(robot, data)
    base = "http://127.0.0.1:%d" % port
    driver = browser()
    try:
        logs = sorted(os.listdir(os.path.join(source, "examples/contest/logs")))[:4]
        for i, name in enumerate(logs):
            driver.get(base + "/")
            driver.find_element(By.ID, "log").send_keys(os.path.join(source, "examples/contest/logs", name))
            driver.find_element(By.ID, "email").send_keys("op%d@example.org" % i)
            click_and_load(driver, driver.find_element(By.ID, "send"))
            check(driver.find_element(By.ID, "status").text == "Accepted", "the receipt says Accepted")
            call = driver.find_element(By.ID, "call").text
            check(call == name[:-4], "the receipt names the log's call: " + call)
            check(int(driver.find_element(By.ID, "claimed_score").text) > 0, "a claimed score")
            check(len(driver.find_element(By.ID, "sha256").text) == 64, "the SHA-256")
            if i == 0:
                link = driver.find_element(By.ID, "link").get_attribute("href")
                if shots:
                    driver.save_screenshot(os.path.join(shots, "robot-receipt.png"))
        # The page's own script runs under the policy: the ADIF fields hide once a Cabrillo
        # text is pasted.
        driver.get(base + "/")
        check(driver.find_element(By.ID, "adif").is_displayed(), "the ADIF fields show on an empty form")
        driver.find_element(By.ID, "text").send_keys("START-OF-LOG: 3.0\n")
        check(not driver.find_element(By.ID, "adif").is_displayed(), "the ADIF fields hide for Cabrillo")

        driver.get(base + "/received")
        rows = driver.find_elements(By.CSS_SELECTOR, "#received tbody tr")
        check(len(rows) == 4, "four logs in the list")
        check(rows[0].find_element(By.TAG_NAME, "td").text == logs[-1][:-4], "newest first")
        click_and_load(driver, driver.find_element(By.LINK_TEXT, "Callsign"))
        first = driver.find_elements(By.CSS_SELECTOR, "#received tbody tr td")[0].text
        check(first == sorted(n[:-4] for n in logs)[0], "sorted by callsign")
        if shots:
            driver.save_screenshot(os.path.join(shots, "robot-received.png"))

        driver.get(link)
        check("History" in driver.page_source, "the entrant's page")

        subprocess.run([robot, "admin-password", "--data", data], input=PASSWORD + "\n", text=True, check=True,
                       stdout=subprocess.DEVNULL)
        driver.get(base + "/admin")
        driver.find_element(By.ID, "password").send_keys(PASSWORD)
        click_and_load(driver, driver.find_element(By.ID, "login"))
        check(driver.find_element(By.ID, "entries") is not None, "the organisers' page")
        click_and_load(driver, driver.find_element(By.ID, "publish"))
        check(driver.current_url.endswith("/results/"), "publish leads to the results")
        check(logs[0][:-4] in driver.page_source, "the results name the logs")
        driver.get(link)
        check(driver.find_element(By.ID, "report").text.strip() != "", "the entrant's report after publication")
        # No page broke its Content-Security-Policy.
        problems = [e for e in driver.get_log("browser") if "Content Security Policy" in e.get("message", "")]
        check(not problems, "no CSP violation: %s" % problems)
    finally:
        driver.quit()
        proc.terminate()
        proc.wait(timeout=10)
    check(proc.returncode == 0, "the robot ends cleanly on SIGTERM")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
