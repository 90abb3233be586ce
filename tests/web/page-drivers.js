// One way to drive the page in each of the three browser engines, so that the
// same scenarios run in all of them: Chromium and Firefox through
// puppeteer-core (the DevTools protocol and WebDriver BiDi), WebKitGTK through
// WebKitWebDriver (classic WebDriver over HTTP). All three browsers are
// Debian's; nothing is downloaded.
//
// A page offers: type(text) key by key, press('Enter' | 'Backspace' | 'Tab' |
// 'Shift+Tab' | 'Control+d' | ' '), insertText(text) as an input method
// commits it, evaluate(fn, ...args), click(selector), accessibleNames() (null
// where the driver cannot read the accessibility tree), screenshot(file),
// resize(width, height) of its viewport, and pdf() (Chromium only: the page
// as printed, a PDF's bytes). Chromium's and Firefox's browser also offers
// downloads, the folder where what a page saves goes, and open() takes a
// function to run before the page's own scripts (preload, with preloadArgs).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const net = require('net');

// ---- Chromium and Firefox: puppeteer-core ----

class PuppeteerPage {
  constructor(page, engine, size) {
    this.page = page;
    this.engine = engine;
    this.size = size;
  }
  async type(text) {
    await this.page.keyboard.type(text);
  }
  async press(key, times = 1) {
    const parts = key.split('+');
    const main = parts.pop();
    const named = { d: 'KeyD', c: 'KeyC' };
    for (const modifier of parts) await this.page.keyboard.down(modifier);
    for (let i = 0; i < times; i++) await this.page.keyboard.press(named[main] || main);
    for (const modifier of parts.reverse()) await this.page.keyboard.up(modifier);
  }
  async insertText(text) {
    if (this.engine === 'chromium') {
      await this.page.keyboard.sendCharacter(text); // the path an input method's commit takes
    } else {
      await this.evaluate((t) => document.execCommand('insertText', false, t), text);
    }
  }
  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }
  // The tab in front, where the keys go, when a scenario has two.
  async front() {
    await this.page.bringToFront();
  }
  async click(selector) {
    if (this.size.touch && this.engine === 'chromium') await this.page.tap(selector);
    else await this.page.click(selector);
  }
  async accessibleNames() {
    if (this.engine !== 'chromium') return null;
    const names = [];
    const walk = (node) => {
      if (node.name) names.push(node.name);
      for (const child of node.children || []) walk(child);
    };
    walk(await this.page.accessibility.snapshot({ interestingOnly: false }));
    return names;
  }
  async screenshot(file) {
    await this.page.screenshot({ path: file });
  }
  async resize(width, height) {
    await this.page.setViewport({ ...this.page.viewport(), width, height });
  }
  async pdf(format = 'A4') {
    return this.page.pdf({ format, printBackground: false });
  }
  // Once: a scenario may close its page itself.
  async close() {
    if (this.closed) return;
    this.closed = true;
    await this.page.close();
  }
}

class PuppeteerBrowser {
  static async launch(engine, binary) {
    const puppeteer = require('puppeteer-core');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), `quillora-${engine}-`));
    // What the page saves goes to a folder of the profile's own, unasked.
    const downloads = path.join(profile, 'downloads');
    fs.mkdirSync(downloads);
    const options =
      engine === 'chromium'
        ? {
            executablePath: binary,
            userDataDir: profile,
            args: [
              '--headless',
              '--no-sandbox',
              '--disable-gpu',
              '--disable-quic',
              '--no-first-run',
              '--disable-background-networking',
              '--disable-component-update',
              '--disable-sync',
            ],
          }
        : {
            browser: 'firefox',
            protocol: 'webDriverBiDi',
            executablePath: binary,
            headless: true,
            userDataDir: profile,
            extraPrefsFirefox: {
              'network.dns.disableIPv6': true,
              'browser.shell.checkDefaultBrowser': false,
              'browser.download.dir': downloads,
              'browser.download.folderList': 2,
              'browser.download.useDownloadDir': true,
              'browser.download.always_ask_before_handling_new_types': false,
              'browser.download.start_downloads_in_tmp_dir': false,
              // No downloads panel over the page, which takes the keys.
              'browser.download.alwaysOpenPanel': false,
            },
          };
    const browser = new PuppeteerBrowser();
    browser.engine = engine;
    browser.profile = profile;
    browser.browser = await puppeteer.launch(options);
    browser.downloads = downloads;
    if (engine === 'chromium') {
      const session = await browser.browser.target().createCDPSession();
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    }
    return browser;
  }
  // watch: refuse every request beyond the page, and collect the page's errors.
  // slowdown: the processor slowed that many times (Chromium), as on a slow phone.
  // preload: a function run in the page before any of its own scripts (a
  // stand-in for what the browser has or refuses).
  async open(url, size, { watch = true, slowdown = 1, preload = null, preloadArgs = [] } = {}) {
    const page = await this.newPage();
    if (preload) await page.evaluateOnNewDocument(preload, ...preloadArgs);
    if (slowdown > 1 && this.engine === 'chromium') await page.emulateCPUThrottling(slowdown);
    const viewport = { width: size.width, height: size.height, deviceScaleFactor: size.scale || 1 };
    if (this.engine === 'chromium')
      Object.assign(viewport, { isMobile: !!size.touch, hasTouch: !!size.touch });
    await page.setViewport(viewport);
    const wrapped = new PuppeteerPage(page, this.engine, size);
    wrapped.errors = [];
    page.on('pageerror', (error) => wrapped.errors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') wrapped.errors.push(message.text());
    });
    if (this.engine === 'chromium' && watch) {
      // The page itself, and nothing else, may be loaded.
      wrapped.refused = [];
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (request.url() === url) return request.continue();
        wrapped.refused.push(request.url());
        return request.abort();
      });
    }
    await page.goto(url);
    return wrapped;
  }
  // Chromium may refuse a new tab for a moment after one that a service
  // worker controlled has closed ("Session with given id not found", while
  // the worker's own session goes away): asked again, it opens one.
  async newPage() {
    for (let attempt = 1; ; attempt++) {
      try {
        return await this.browser.newPage();
      } catch (error) {
        if (attempt === 5 || !/Session with given id not found/.test(error.message)) throw error;
        await new Promise((resolve) => setTimeout(resolve, 100 * attempt));
      }
    }
  }
  async setColorScheme(page, scheme) {
    if (this.engine !== 'chromium') return false;
    await page.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    return true;
  }
  async emulateForcedColors(page) {
    if (this.engine !== 'chromium') return false;
    // Not among puppeteer's own media features: asked of the protocol directly.
    const session = await page.page.createCDPSession();
    await session.send('Emulation.setEmulatedMedia', {
      features: [{ name: 'forced-colors', value: 'active' }],
    });
    return true;
  }
  async close() {
    await this.browser.close();
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// ---- WebKitGTK: WebKitWebDriver, classic WebDriver ----

const webdriverKeys = {
  Enter: '\uE007',
  Backspace: '\uE003',
  Tab: '\uE004',
  Escape: '\uE00C',
  Shift: '\uE008',
  Control: '\uE009',
  ' ': ' ',
};

class WebDriverPage {
  constructor(browser, size) {
    this.browser = browser;
    this.size = size;
    this.errors = [];
  }
  keys(actions) {
    return this.browser.command('POST', 'actions', {
      actions: [{ type: 'key', id: 'keyboard', actions }],
    });
  }
  async type(text) {
    const actions = [];
    for (const character of text) {
      actions.push({ type: 'keyDown', value: character }, { type: 'keyUp', value: character });
    }
    await this.keys(actions);
  }
  async press(key, times = 1) {
    const parts = key.split('+');
    const main = parts.pop();
    const codes = parts.map((modifier) => webdriverKeys[modifier]);
    const value = webdriverKeys[main] || main;
    const presses = [];
    for (let i = 0; i < times; i++) presses.push({ type: 'keyDown', value }, { type: 'keyUp', value });
    await this.keys([
      ...codes.map((code) => ({ type: 'keyDown', value: code })),
      ...presses,
      ...codes.reverse().map((code) => ({ type: 'keyUp', value: code })),
    ]);
  }
  async insertText(text) {
    await this.evaluate((t) => document.execCommand('insertText', false, t), text);
  }
  async evaluate(fn, ...args) {
    const { value } = await this.browser.command('POST', 'execute/sync', {
      script: `return (${fn}).apply(null, arguments);`,
      args,
    });
    return value;
  }
  async click(selector) {
    const { value } = await this.browser.command('POST', 'element', {
      using: 'css selector',
      value: selector,
    });
    const id = Object.values(value)[0];
    await this.browser.command('POST', `element/${id}/click`, {});
  }
  async accessibleNames() {
    return null;
  }
  async resize(width, height) {
    // As open does it: the window's frame is what lies outside the viewport.
    const inner = await this.evaluate(() => [innerWidth, innerHeight]);
    const { value } = await this.browser.command('GET', 'window/rect');
    await this.browser.command('POST', 'window/rect', {
      width: value.width - inner[0] + width,
      height: value.height - inner[1] + height,
    });
  }
  async screenshot(file) {
    const { value } = await this.browser.command('GET', 'screenshot');
    fs.writeFileSync(file, Buffer.from(value, 'base64'));
  }
  async close() {}
}

const freePort = () =>
  new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });

class WebDriverBrowser {
  // binary: WebKitWebDriver; the browser it drives is WebKitGTK's MiniBrowser.
  static async launch(engine, binary, browserBinary) {
    const browser = new WebDriverBrowser();
    browser.engine = engine;
    const port = await freePort();
    browser.driver = spawn(binary, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'] });
    let driverErrors = '';
    browser.driver.stderr.on('data', (data) => {
      driverErrors += data;
    });
    browser.base = `http://127.0.0.1:${port}`;
    const deadline = Date.now() + 20000;
    for (;;) {
      try {
        const response = await fetch(`${browser.base}/status`);
        if (response.ok) break;
      } catch (error) {
        if (Date.now() > deadline) throw new Error(`WebKitWebDriver did not start: ${driverErrors}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const { value } = await browser.request('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary: browserBinary, args: ['--automation'] },
        },
      },
    });
    browser.session = value.sessionId;
    return browser;
  }
  async request(method, url, body) {
    const response = await fetch(`${this.base}${url}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${url}: ${JSON.stringify(answer.value)}`);
    return answer;
  }
  command(method, command, body) {
    return this.request(method, `/session/${this.session}/${command}`, body);
  }
  async open(url, size) {
    // The window is sized so that its viewport is the size asked for: the
    // difference between the two is the browser's own frame.
    await this.command('POST', 'window/rect', { width: size.width, height: size.height });
    await this.command('POST', 'url', { url });
    const page = new WebDriverPage(this, size);
    const inner = await page.evaluate(() => [innerWidth, innerHeight]);
    if (inner[0] !== size.width || inner[1] !== size.height) {
      await this.command('POST', 'window/rect', {
        width: 2 * size.width - inner[0],
        height: 2 * size.height - inner[1],
      });
      await this.command('POST', 'url', { url });
    }
    return page;
  }
  async setColorScheme() {
    return false;
  }
  async emulateForcedColors() {
    return false;
  }
  async close() {
    try {
      await this.request('DELETE', `/session/${this.session}`);
    } finally {
      this.driver.kill();
    }
  }
}

module.exports = {
  launch(engine, binary, extra) {
    if (engine === 'webkit') return WebDriverBrowser.launch(engine, binary, extra);
    return PuppeteerBrowser.launch(engine, binary);
  },
};
