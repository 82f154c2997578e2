# SPDX-License-Identifier: MIT
"""The built page served from a local port and opened in headless Chromium, with helpers that
read the board from the page's own canvas and drive the tank as a player would."""

import collections
import functools
import glob
import http.server
import json
import os
import shutil
import socket
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
PAGE_DIR = os.environ.get('TARNWICK_WEB_DIR', os.path.join(REPO, 'build', 'web'))

sys.path.insert(0, os.path.join(REPO, 'src', 'game'))
import form1design  # noqa: E402  the window's design, as the page is built from it

DESIGN = form1design.load()
BOARD = DESIGN['board']
WIDTH, HEIGHT = DESIGN['window']['width'], DESIGN['window']['height']
COLUMNS, ROWS = BOARD['columns'], BOARD['rows']
START_CELL = 328

# Chromium as root in a closed network: no sandbox, no GPU, nothing that phones home.
CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
                  '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--window-size=1000,800']

# Records every sound the page starts, by the size of the file its buffer was decoded from,
# whether its audio context was running then, and when on the context's clock it starts and for
# how long it sounds; and every change of the context's state, with the time on its clock then
# (the clock stands still while the context rests). Keeps the page's audio context as __audio.
AUDIO_SPY = """
window.__decodedSizes = new Map();
window.__cuesStarted = [];
window.__audioStates = [];
window.AudioContext = class extends window.AudioContext {
  constructor(...args) {
    super(...args);
    window.__audio = this;
    this.addEventListener('statechange', () => window.__audioStates.push(
      { state: this.state, time: this.currentTime, at: performance.now() }));
  }
};
const decode = BaseAudioContext.prototype.decodeAudioData;
BaseAudioContext.prototype.decodeAudioData = function (data, ...rest) {
  const size = data.byteLength;
  return decode.call(this, data, ...rest).then((buffer) => {
    window.__decodedSizes.set(buffer, size);
    return buffer;
  });
};
const start = AudioBufferSourceNode.prototype.start;
AudioBufferSourceNode.prototype.start = function (...args) {
  window.__cuesStarted.push({ size: window.__decodedSizes.get(this.buffer), at: performance.now(),
    state: this.context.state, during: window.__handling || null,
    time: this.context.currentTime, duration: this.buffer.duration });
  return start.apply(this, args);
};
"""

# Logs every event the game is handed (a click, a key-down, a timer's tick) and every cell the
# game paints, each on the page's own clock and with the event being handled then, as
# 'click 1', 'keydown 39' or 'tick 3' (a cue started records it too). The F7 flash ends once
# its hold is over, outside the call that began it, and the game then handles what came
# meanwhile: those paints show no event.
EVENT_SPY = """
if (!window.__events) {
  window.__events = [];
  window.__paints = [];
  window.__handling = null;
  const ccall = Module.ccall;
  Module.ccall = function (name, returns, types, args, ...rest) {
    const handling = name.replace('form1_', '') + ' ' + args[0];
    window.__events.push({ handling, at: performance.now() });
    window.__handling = handling;
    try {
      return ccall.call(this, name, returns, types, args, ...rest);
    } finally {
      window.__handling = null;
    }
  };
  const paint = Module.page.Form1Page.paintCell;
  Module.page.Form1Page.paintCell = (cell, picture, border) => {
    window.__paints.push({ cell, picture, border, during: window.__handling,
      at: performance.now() });
    paint(cell, picture, border);
  };
}
"""

# The pictures by the number the game paints them with.
PICTURES = [p['name'] for p in DESIGN['pictures']]

# Names every cell of the board canvas by the template picture it shows, and whether a frame
# is drawn round it. A cell that matches no template (a blend, a half-drawn cell) is null.
READ_BOARD = """
const ids = %s;
// The canvas has a pixel per device pixel: a cell is n of them, a frame line a window pixel.
const canvas = document.getElementById(%s);
const width = canvas.width, n = width / %d, line = Math.max(1, Math.round(n / %d));
if (window.__templateSize !== n) {
  const scratch = document.createElement('canvas');
  scratch.width = scratch.height = n;
  const g = scratch.getContext('2d', { alpha: false });
  g.imageSmoothingQuality = 'high';
  window.__templatePixels = ids.map((id) => {
    g.drawImage(document.getElementById(id), 0, 0, n, n);
    return g.getImageData(0, 0, n, n).data;
  });
  window.__templateSize = n;
}
const all = canvas.getContext('2d').getImageData(0, 0, width, canvas.height).data;
const cells = [];
for (let i = 0; i < %d; ++i) {
  const x0 = (i %% %d) * n, y0 = Math.floor(i / %d) * n;
  const at = (x, y) => ((y0 + y) * width + x0 + x) * 4;
  let framed = true;
  for (let k = 0; k < n && framed; ++k)
    for (const [x, y] of [[k, 0], [k, n - 1], [0, k], [n - 1, k]])
      if (all[at(x, y)] | all[at(x, y) + 1] | all[at(x, y) + 2]) { framed = false; break; }
  let name = null;
  for (let t = 0; t < ids.length && name === null; ++t) {
    const tp = window.__templatePixels[t];
    let same = true;
    const edge = framed ? line : 0;
    for (let y = edge; y < n - edge && same; ++y)
      for (let x = edge; x < n - edge; ++x) {
        const a = at(x, y), b = (y * n + x) * 4;
        if (all[a] !== tp[b] || all[a + 1] !== tp[b + 1] || all[a + 2] !== tp[b + 2]) {
          same = false;
          break;
        }
      }
    if (same) name = ids[t];
  }
  cells.push({ picture: name, framed });
}
return cells;
""" % (json.dumps(PICTURES), json.dumps(BOARD['name']), COLUMNS, BOARD['cell'], COLUMNS * ROWS,
       COLUMNS, COLUMNS)
TANKS = {'Image4', 'Image5', 'Image6', 'Image7'}
BLASTS = {'Image9_%d' % k for k in range(6)}
ARROWS = {-COLUMNS: Keys.ARROW_UP, COLUMNS: Keys.ARROW_DOWN, -1: Keys.ARROW_LEFT,
          1: Keys.ARROW_RIGHT}


# Screens the page is shown on: the desktop window's size, and a phone held upright, with touch.
DESKTOP = {'width': WIDTH, 'height': HEIGHT, 'deviceScaleFactor': 1, 'mobile': False}
PHONE = {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True, 'touch': True}


def emulate(driver, device):
    """Shows the page on device: its viewport, density and whether it has a touch screen."""
    metrics = {k: v for k, v in device.items() if k != 'touch'}
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', metrics)
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                           {'enabled': bool(device.get('touch')), 'maxTouchPoints': 5})


class PageServer:
    """The page's folder on an ephemeral loopback port, served from a thread of this process.
    A script set as head_script runs first in the page, under any browser: the server puts it at
    the top of the page's head. A file of frames (frames = {name: html}) is served beside it.
    With no_store, no browser keeps a file in its own cache: only the page's worker can. A
    file named in missing is not found."""

    def __init__(self, directory=PAGE_DIR, no_store=False):
        server = self

        class Quiet(http.server.SimpleHTTPRequestHandler):
            protocol_version = 'HTTP/1.1'  # one kept-alive connection serves many files

            def log_message(self, *args):
                pass

            def do_GET(self):
                path = self.path.split('?')[0]
                if path in ('/', '/index.html') and server.head_script:
                    with open(os.path.join(directory, 'index.html'), encoding='utf-8') as f:
                        page = f.read().replace(
                            '<head>', '<head>\n<script>%s</script>' % server.head_script, 1)
                    return self.send_text(page)
                if path.lstrip('/') in server.frames:
                    return self.send_text(server.frames[path.lstrip('/')])
                if path.lstrip('/') in server.missing:
                    return self.send_error(404)
                return super().do_GET()

            def end_headers(self):
                if no_store:
                    self.send_header('Cache-Control', 'no-store')
                super().end_headers()

            def send_text(self, text):
                body = text.encode('utf-8')
                self.send_response(200)
                self.send_header('Content-Type', 'text/html; charset=utf-8')
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        class Server(http.server.ThreadingHTTPServer):
            def get_request(self):
                request = super().get_request()
                self.connections.append(request[0])
                return request

            def handle_error(self, request, client_address):
                # A browser that leaves a page drops the requests it no longer needs.
                if not isinstance(sys.exc_info()[1], ConnectionError):
                    super().handle_error(request, client_address)

        self.head_script = ''
        self.frames = {}
        self.missing = set()
        handler = functools.partial(Quiet, directory=directory)
        self.httpd = Server(('127.0.0.1', 0), handler)
        self.httpd.connections = []
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_port
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        """Stops serving: no new connection is taken, and the kept-alive ones are cut, so that
        nothing more comes from this server."""
        self.httpd.shutdown()
        self.httpd.server_close()
        for connection in self.httpd.connections:
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass  # closed already


def open_browser(network_log=False):
    """Headless Chromium under chromedriver; quit() ends both by their process ids. With
    network_log, the pages' requests are logged for answers()."""
    options = webdriver.ChromeOptions()
    for flag in CHROMIUM_FLAGS:
        options.add_argument(flag)
    profile = tempfile.mkdtemp(prefix='tarnwick-chromium-')
    options.add_argument('--user-data-dir=' + profile)
    options.binary_location = shutil.which('chromium')
    logs = {'browser': 'ALL'}
    if network_log:
        logs['performance'] = 'ALL'
        options.add_experimental_option('perfLoggingPrefs', {'enableNetwork': True,
                                                             'enablePage': False})
    options.set_capability('goog:loggingPrefs', logs)
    driver = webdriver.Chrome(service=Service(shutil.which('chromedriver')), options=options)
    driver.profile_dir = profile
    return driver


def answers(driver):
    """What answered each request the pages made since the last call (a browser opened with
    network_log): by address, 'worker: ' and where the service worker took the answer from
    ('cache-storage', 'network', ...), 'network', 'http-cache', the error of a request that
    failed, or None for one not answered yet."""
    urls, answered = {}, {}
    for entry in driver.get_log('performance'):
        message = json.loads(entry['message'])['message']
        method, params = message['method'], message['params']
        if method == 'Network.requestWillBeSent':
            if not params['request']['url'].startswith('http'):
                continue  # a data: address, the page's own
            urls[params['requestId']] = params['request']['url']
            answered.setdefault(params['request']['url'], None)
        elif method == 'Network.responseReceived' and params['requestId'] in urls:
            response = params['response']
            if response.get('fromServiceWorker'):
                how = 'worker: %s' % response.get('serviceWorkerResponseSource')
            elif response.get('fromDiskCache') or response.get('fromMemoryCache'):
                how = 'http-cache'
            else:
                how = 'network'
            answered[urls[params['requestId']]] = how
        elif method == 'Network.loadingFailed' and params['requestId'] in urls:
            answered[urls[params['requestId']]] = params['errorText']
    return answered


def wait_until(condition, what, timeout):
    """condition's first true value, asked every 20 ms; an error after timeout seconds."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    raise AssertionError('timed out waiting for ' + what)


def descendants(root):
    """The process root and every process under it."""
    parents = {}
    for stat in glob.glob('/proc/[0-9]*/stat'):
        try:
            with open(stat) as f:
                parents[int(stat.split('/')[2])] = int(f.read().rsplit(')', 1)[1].split()[1])
        except OSError:
            continue
    found = {root}
    for pid in parents:
        p = pid
        while p in parents and p not in found and p > 1:
            p = parents[p]
        if p in found:
            found.add(pid)
    return found


def chromium_pids(driver):
    """The processes of the browser chromedriver started: every descendant of chromedriver."""
    root = driver.service.process.pid
    return sorted(descendants(root) - {root})


def close_browser(driver):
    driver.quit()
    shutil.rmtree(driver.profile_dir, ignore_errors=True)


class Page:
    """One fresh load of the game in the browser."""

    def __init__(self, driver, url, before_load='', device=DESKTOP, seed=None):
        self.driver = driver
        if seed is not None:
            url += ('&' if '?' in url else '?') + 'seed=%d' % seed
        emulate(driver, device)
        script = driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                        {'source': AUDIO_SPY + before_load})
        driver.get_log('browser')  # what an earlier page left
        driver.get(url)
        driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument',
                               {'identifier': script['identifier']})
        # The window shows first; the game's script loads after it and starts the game.
        self.wait_for(lambda: self.js("return getComputedStyle(document.getElementById('Form1'))"
                                      ".visibility === 'visible'"
                                      " && window.Module?.page?.PageLife.state === 'playing'"),
                      'the window to open')
        self.js(EVENT_SPY)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    # Long enough for anything the page does on a busy machine: only a hang reaches it.
    def wait_for(self, condition, what, timeout=30.0):
        return wait_until(condition, what, timeout)

    def shown(self, control_id):
        return self.js("const e = document.getElementById(arguments[0]);"
                       "return !!e && !e.closest('[hidden]');", control_id)

    def focused(self):
        return self.js('return document.activeElement && document.activeElement.id')

    def click(self, command_id):
        self.driver.find_element(By.ID, command_id).click()

    def keys(self, *keys):
        chain = ActionChains(self.driver)
        for key in keys:
            chain.send_keys(key)
        chain.perform()

    def board(self):
        return self.js(READ_BOARD)

    # Touches, as a phone's touch screen sends them, at viewport points.
    def touch(self, kind, x=0, y=0):
        points = [] if kind == 'touchEnd' else [{'x': x, 'y': y, 'id': 1}]
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': kind,
                                                                 'touchPoints': points})

    def tap(self, x, y):
        self.touch('touchStart', x, y)
        self.touch('touchEnd')

    def swipe(self, x, y, dx, dy):
        self.touch('touchStart', x, y)
        for k in (1, 2, 3):
            self.touch('touchMove', x + dx * k / 3, y + dy * k / 3)
        self.touch('touchEnd')

    def rect(self, element_id):
        """An element's box in the viewport: left, top, width, height."""
        return self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];", element_id)

    def centre(self, element_id):
        x, y, w, h = self.rect(element_id)
        return x + w / 2, y + h / 2

    def cell_centre(self, cell):
        """Where a board cell's middle is in the viewport, however the window is scaled."""
        x, y, w, _ = self.rect('Form1')
        scale, size = w / WIDTH, BOARD['cell']
        return (x + (BOARD['left'] + (cell % COLUMNS + 0.5) * size) * scale,
                y + (BOARD['top'] + (cell // COLUMNS + 0.5) * size) * scale)

    def tank(self, cells=None):
        cells = cells or self.board()
        found = [i for i, c in enumerate(cells) if c['picture'] in TANKS]
        assert len(found) == 1, 'expected one tank, found %s' % found
        return found[0], cells[found[0]]['picture']

    def events(self):
        """The events the game has been handed: handling ('click 1') and at (ms)."""
        return self.js('return window.__events')

    def paints(self, since=0):
        """The cells the game has painted, the since-th on: cell, picture (a name), border,
        during (the event handled, None for the end of the flash and what waited for it) and at
        (ms)."""
        paints = self.js('return window.__paints.slice(arguments[0])', since)
        for p in paints:
            p['picture'] = PICTURES[p['picture']]
        return paints

    def mines(self, show=None):
        """The hidden mines, as F7 frames them; show (the F7 key by default) shows them. Returns
        once the frames are off again."""
        since = self.js('return window.__paints.length')
        (show or (lambda: self.keys(Keys.F7)))()

        def flashed():
            paints = self.paints(since)
            framed = {p['cell'] for p in paints if p['border']}
            if any(p['cell'] in framed and not p['border'] for p in paints):
                return framed
            return None
        return self.wait_for(flashed, 'the mines to be framed and the frames to go')

    def console_errors(self):
        return [entry for entry in self.driver.get_log('browser') if entry['level'] == 'SEVERE']

    def cues_started(self):
        return self.js('return window.__cuesStarted')

    def audio_states(self):
        """The audio context's changes of state: state, time (on its clock) and at (ms)."""
        return self.js('return window.__audioStates')

    def screenshot_png(self):
        return self.driver.get_screenshot_as_png()


def open_ground(cells, mines):
    """Grass and control systems with no hidden mine: where the tank drives where it is sent."""
    return lambda c: cells[c]['picture'] in ('Image1', 'Image10') and c not in mines


def picture_is(cells, picture):
    return lambda c: cells[c]['picture'] == picture


def route(cells, start, passable, goal):
    """Arrow keys that drive from start over passable cells to the nearest goal cell."""
    came = {start: None}
    open_cells = collections.deque([start])
    while open_cells:
        cell = open_cells.popleft()
        if cell != start and goal(cell):
            keys = []
            while came[cell] is not None:
                cell, key = came[cell]
                keys.insert(0, key)
            return keys
        for step, key in ARROWS.items():
            nxt = cell + step
            wraps = (step == -1 and cell % COLUMNS == 0) or \
                    (step == 1 and cell % COLUMNS == COLUMNS - 1)
            if wraps or not 0 <= nxt < COLUMNS * ROWS or nxt in came:
                continue
            if not (passable(nxt) or goal(nxt)):
                continue
            came[nxt] = (cell, key)
            open_cells.append(nxt)
    return None


def drive(start, keys):
    """The cell the tank reaches from start by keys that step over open ground only."""
    offsets = {key: step for step, key in ARROWS.items()}
    return start + sum(offsets[key] for key in keys)


def tour(cells, start, passable, goals):
    """Arrow keys that drive from start over passable cells to every goal cell, each time to the
    nearest one left; None if one is out of reach. The way to the nearest never crosses
    another, so goals may count as passable too."""
    keys, here, left = [], start, set(goals)
    while left:
        leg = route(cells, here, passable, lambda c: c in left)
        if leg is None:
            return None
        keys += leg
        here = drive(here, leg)
        left.discard(here)
    return keys

