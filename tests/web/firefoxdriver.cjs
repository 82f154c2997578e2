// SPDX-License-Identifier: MIT
// Firefox for the page's tests in Python (engines.py): puppeteer-core drives the system's Firefox
// over WebDriver BiDi, taking one command a line on stdin as JSON ({op, args}) and answering each
// with one line on stdout ({value} or {error}). Started with the browser's path and its profile
// folder.
'use strict';

const readline = require('readline');
const puppeteer = require('puppeteer-core');

const [executablePath, userDataDir] = process.argv.slice(2);

async function main() {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath, userDataDir, headless: true,
    defaultViewport: null,
    // Nothing that phones home in a closed network.
    extraPrefsFirefox: { 'app.update.enabled': false, 'browser.shell.checkDefaultBrowser': false,
      'datareporting.policy.dataSubmissionEnabled': false, 'network.captive-portal-service.enabled': false },
  });
  const page = (await browser.pages())[0] || await browser.newPage();
  let errors = [];
  page.on('pageerror', (e) => errors.push(String(e.message || e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  // The frame the commands act in: the page's own, or the game in a frame of it.
  let target = page;

  const ops = {
    version: () => browser.version(),
    viewport: (w, h, r) => page.setViewport({ width: w, height: h, deviceScaleFactor: r }),
    goto: async (url) => {
      target = page;
      await page.goto(url, { waitUntil: 'load' });
    },
    enterFrame: async (selector) => {
      target = await (await page.$(selector)).contentFrame();
    },
    leaveFrame: () => { target = page; },
    js: (body, args) => target.evaluate((b, a) => Function(b).apply(null, a), body, args),
    keys: async (keys) => { for (const key of keys) await page.keyboard.press(key); },
    click: (selector) => target.click(selector),
    screenshot: () => page.screenshot({ encoding: 'base64' }),
    errors: () => errors.splice(0),
    close: () => browser.close(),
  };
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    const { op, args } = JSON.parse(line);
    let answer;
    try {
      const value = await ops[op](...(args || []));
      answer = { value: value === undefined ? null : value };
    } catch (e) {
      answer = { error: String(e && e.stack || e) };
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
    if (op === 'close') break;
  }
}

main().catch((e) => {
  process.stderr.write(String(e && e.stack || e) + '\n');
  process.exit(1);
});
