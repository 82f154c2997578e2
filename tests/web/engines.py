# SPDX-License-Identifier: MIT
"""The three browser engines the page is tested in, each behind the same few calls: Chromium
(chromedriver), Firefox ESR (puppeteer-core over WebDriver BiDi) and WebKitGTK (WebKitWebDriver
and its MiniBrowser on a private X server). Each engine plays its sound into a private
PulseAudio server of its own on a null sink, and everything it starts lives in a temporary
folder and is ended by its process id."""

import base64
import json
import os
import shutil
import subprocess
import tempfile

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.common.exceptions import WebDriverException

import webpage

REPO = webpage.REPO
TOOLS = os.path.join(REPO, 'build', 'test-tools', 'node_modules')
PULSE_SH = os.path.join(REPO, 'tests', 'lib', 'pulse.sh')

# Selenium's key values by the names the page reads from KeyboardEvent.key.
KEY_NAMES = {Keys.ARROW_LEFT: 'ArrowLeft', Keys.ARROW_UP: 'ArrowUp', Keys.ARROW_RIGHT: 'ArrowRight',
             Keys.ARROW_DOWN: 'ArrowDown', Keys.F7: 'F7', Keys.TAB: 'Tab', Keys.ENTER: 'Enter'}

# Long enough for anything a browser does on a busy machine: only a hang reaches it.
DEADLINE = 60.0


def wait_until(condition, what, timeout=DEADLINE):
    return webpage.wait_until(condition, what, timeout)


def missing_tools(engine_class):
    """What the engine needs and this machine lacks, or an empty list."""
    return [tool for tool in engine_class.tools if not (
        shutil.which(tool) or os.path.exists(tool))]


class PulseServer:
    """A private PulseAudio server with a null sink, its socket in folder."""

    def __init__(self, folder):
        self.folder = folder
        self.process = subprocess.Popen(['bash', PULSE_SH, folder],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = {'PULSE_SERVER': 'unix:%s/native' % folder,
                    'PULSE_RUNTIME_PATH': os.path.join(folder, 'client')}
        wait_until(lambda: self.process.poll() is not None or self._answers(),
                   'PulseAudio to answer', 30)
        if self.process.poll() is not None:
            raise RuntimeError('PulseAudio did not start')

    def _answers(self):
        return subprocess.run(['pactl', 'info'], env=dict(os.environ, **self.env),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def streams(self):
        """The playback streams its clients have open now."""
        out = subprocess.run(['pactl', 'list', 'short', 'sink-inputs'],
                             env=dict(os.environ, **self.env), capture_output=True, text=True)
        return [line for line in out.stdout.splitlines() if line.strip()]

    def close(self):
        self.process.terminate()
        self.process.wait()


class Engine:
    """One browser engine, started at a density (device pixels per page pixel) with its own
    PulseAudio server. Subclasses say which tools they need and how to drive the browser."""

    name = ''
    tools = []

    def __init__(self, ratio=1, fonts=None):
        """With fonts (folders), the engine sees no other fonts of the system's."""
        self.ratio = ratio
        self.folder = tempfile.mkdtemp(prefix='tarnwick-%s-' % self.name.lower())
        self.pulse = PulseServer(os.path.join(self.folder, 'pulse'))
        self.env = dict(os.environ, **self.pulse.env, HOME=os.path.join(self.folder, 'home'))
        os.makedirs(self.env['HOME'])
        if fonts:
            config = os.path.join(self.folder, 'fonts.conf')
            with open(config, 'w', encoding='utf-8') as f:
                f.write('<?xml version="1.0"?>\n<fontconfig>%s<cachedir>%s</cachedir>'
                        '</fontconfig>\n' % (''.join('<dir>%s</dir>' % d for d in fonts),
                                              os.path.join(self.folder, 'fontcache')))
            self.env['FONTCONFIG_FILE'] = config
        try:
            self.start()
        except BaseException:
            self.pulse.close()
            raise

    def close(self):
        try:
            self.stop()
        finally:
            self.pulse.close()
            shutil.rmtree(self.folder, ignore_errors=True)

    # What every engine does, each its own way.
    def start(self):
        raise NotImplementedError

    def stop(self):
        raise NotImplementedError

    def version(self):
        raise NotImplementedError

    def viewport(self, width, height):
        """Makes the page's viewport width by height page pixels."""
        raise NotImplementedError

    def goto(self, url):
        raise NotImplementedError

    def js(self, body, *args):
        """Runs body as a function of args in the page (or its frame), returning its value."""
        raise NotImplementedError

    def keys(self, *keys):
        raise NotImplementedError

    def click(self, element_id):
        raise NotImplementedError

    def enter_frame(self, element_id):
        """Makes the commands act in the page inside the frame element_id."""
        raise NotImplementedError

    def leave_frame(self):
        raise NotImplementedError

    def screenshot_png(self):
        raise NotImplementedError

    def errors(self):
        """The errors the engine's console showed since the last call, beyond those the page's
        own scripts could catch."""
        return []


class SeleniumEngine(Engine):
    """An engine under a WebDriver server that Selenium drives."""

    def stop(self):
        self.driver.quit()

    def goto(self, url):
        self.driver.switch_to.default_content()
        self.driver.get(url)

    def js(self, body, *args):
        return self.driver.execute_script(body, *args)

    def keys(self, *keys):
        chain = ActionChains(self.driver)
        for key in keys:
            chain.send_keys(key)
        chain.perform()

    def click(self, element_id):
        self.driver.find_element(By.ID, element_id).click()

    def enter_frame(self, element_id):
        self.driver.switch_to.frame(self.driver.find_element(By.ID, element_id))

    def leave_frame(self):
        self.driver.switch_to.default_content()

    def screenshot_png(self):
        return self.driver.get_screenshot_as_png()


class Chromium(SeleniumEngine):
    name = 'Chromium'
    tools = ['chromium', 'chromedriver']

    def start(self):
        from selenium.webdriver.chrome.service import Service
        options = webdriver.ChromeOptions()
        for flag in webpage.CHROMIUM_FLAGS:
            options.add_argument(flag)
        # Sound is heard, not left to headless Chromium's silent stand-in.
        options.add_argument('--user-data-dir=' + os.path.join(self.folder, 'profile'))
        options.add_argument('--autoplay-policy=user-gesture-required')
        options.binary_location = shutil.which('chromium')
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        service = Service(shutil.which('chromedriver'), env=self.env)
        self.driver = webdriver.Chrome(service=service, options=options)
        self.viewport(webpage.WIDTH, webpage.HEIGHT)

    def version(self):
        return 'Chromium ' + self.driver.capabilities['browserVersion']

    def viewport(self, width, height):
        webpage.emulate(self.driver, {'width': width, 'height': height,
                                      'deviceScaleFactor': self.ratio, 'mobile': False})

    def errors(self):
        return [entry['message'] for entry in self.driver.get_log('browser')
                if entry['level'] == 'SEVERE']


class WebKit(SeleniumEngine):
    """WebKitGTK's MiniBrowser on a private Xvfb; GDK_SCALE sets its density. Its window cannot
    be narrower than 447 pixels, so a narrower viewport needs a frame."""

    name = 'WebKit'
    DRIVER = 'WebKitWebDriver'
    BROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'
    tools = [DRIVER, BROWSER, 'Xvfb']

    def start(self):
        from selenium.webdriver.webkitgtk.options import Options
        from selenium.webdriver.webkitgtk.service import Service
        read, write = os.pipe()
        self.xserver = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write), '-screen', '0', '1600x1300x24', '-nolisten', 'tcp',
             '-noreset'], pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as display:
            number = display.readline().strip()
        if not number:
            self.xserver.terminate()
            raise RuntimeError('Xvfb did not start')
        # No session bus: nothing of the desktop is asked for.
        self.env.update(DISPLAY=':' + number, GDK_SCALE=str(self.ratio), GDK_BACKEND='x11',
                        DBUS_SESSION_BUS_ADDRESS='disabled:',
                        XDG_RUNTIME_DIR=os.path.join(self.folder, 'runtime'))
        os.makedirs(self.env['XDG_RUNTIME_DIR'], mode=0o700, exist_ok=True)
        options = Options()
        options.binary_location = self.BROWSER
        options.add_argument('--automation')
        self.service = Service(shutil.which(self.DRIVER), env=self.env)
        try:
            self.service.start()
            self.driver = webdriver.Remote(command_executor=self.service.service_url,
                                           options=options)
        except BaseException:
            self.service.stop()
            self.xserver.terminate()
            self.xserver.wait()
            raise
        self.frame = None
        self.viewport(webpage.WIDTH, webpage.HEIGHT)

    def stop(self):
        try:
            super().stop()
        finally:
            self.service.stop()
            self.xserver.terminate()
            self.xserver.wait()

    # MiniBrowser's compositor thread now and then dies in Mesa's software renderer under Xvfb
    # (a segfault in swrast_dri.so, in the kernel's log), after which WebKitWebDriver answers
    # every command "session deleted because of page crash or hang". That is the browser's own
    # fault, not the page's: the browser is started again, said so, and the page opened anew.
    def goto(self, url):
        try:
            super().goto(url)
        except WebDriverException:
            if self.alive():
                raise
            self.restart()
            super().goto(url)

    def alive(self):
        try:
            self.driver.execute_script('return 1')
            return True
        except WebDriverException:
            return False

    def restart(self):
        print('\n(WebKit\'s web process died; the browser is started again)', flush=True)
        try:
            self.stop()
        except WebDriverException:
            pass
        self.start()

    def leave_frame(self):
        if not self.alive():
            self.restart()
        super().leave_frame()

    def version(self):
        return 'WebKitGTK ' + self.driver.capabilities['browserVersion']

    def viewport(self, width, height):
        self.driver.set_window_size(width, height)
        # The window's size includes what is not the page: set it again for the viewport asked.
        inner = self.driver.execute_script('return [innerWidth, innerHeight]')
        self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])


class Firefox(Engine):
    """Debian's Firefox ESR under puppeteer-core (firefoxdriver.cjs), over WebDriver BiDi."""

    name = 'Firefox'
    BROWSER = '/usr/lib/firefox-esr/firefox-esr'
    tools = [BROWSER, 'node', os.path.join(TOOLS, 'puppeteer-core')]

    def start(self):
        env = dict(self.env, NODE_PATH=TOOLS, PUPPETEER_SKIP_DOWNLOAD='1',
                   MOZ_CRASHREPORTER_DISABLE='1')
        self.process = subprocess.Popen(
            ['node', os.path.join(os.path.dirname(__file__), 'firefoxdriver.cjs'), self.BROWSER,
             os.path.join(self.folder, 'profile')],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)
        try:
            self.viewport(webpage.WIDTH, webpage.HEIGHT)
        except BaseException:
            self.process.kill()
            self.process.wait()
            raise

    def call(self, op, *args):
        self.process.stdin.write(json.dumps({'op': op, 'args': list(args)}) + '\n')
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError('Firefox\'s driver ended')
        answer = json.loads(line)
        if 'error' in answer:
            raise RuntimeError(answer['error'])
        return answer['value']

    def stop(self):
        try:
            self.call('close')
            self.process.stdin.close()
            self.process.wait(timeout=DEADLINE)
        except (RuntimeError, OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()

    def version(self):
        return self.call('version').replace('/', ' ')

    def viewport(self, width, height):
        self.call('viewport', width, height, self.ratio)

    def goto(self, url):
        self.call('goto', url)

    def js(self, body, *args):
        return self.call('js', body, list(args))

    def keys(self, *keys):
        self.call('keys', [KEY_NAMES.get(key, key) for key in keys])

    def click(self, element_id):
        self.call('click', '#' + element_id)

    def enter_frame(self, element_id):
        self.call('enterFrame', '#' + element_id)

    def leave_frame(self):
        self.call('leaveFrame')

    def screenshot_png(self):
        return base64.b64decode(self.call('screenshot'))

    def errors(self):
        return self.call('errors')


ENGINES = [Chromium, Firefox, WebKit]
