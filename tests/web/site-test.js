// The site folder as a phone meets it: served from a web server of the test's
// own on 127.0.0.1, opened, installed, then opened again with the server gone
// (no network at the launch field), and updated to a second build. Chromium
// at a phone's size checks what an install needs (the browser's own
// installability errors, the manifest and its icons); every engine whose
// automation runs service workers checks the offline reopen.
// With --breaks, each break built into a copy of the site must make the
// test fail, which shows that it tests what it says.
// Usage: node site-test.js SITE_DIR ENGINE BINARY [BROWSER] [--breaks]
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const drivers = require('./page-drivers');
const { breakPage, breakText, expectBreaksToFail } = require('./breaks');
const { currentRunText } = require('./current-run');
const { Host, readSite } = require('./static-host');
const golden = require('./golden');
const { pollUntil } = require('./poll');

const args = process.argv.slice(2);
const checkBreaks = args.includes('--breaks');
const [siteDir, engine, binary, browserBinary] = args.filter((a) => a !== '--breaks');
const phone = { width: 390, height: 844, scale: 3, touch: true };
// Generous: a wait ends as soon as what it waits for is there, and the bound
// is for a loaded machine with two cores.
let patience = 120000;

// Polls fn in the page until it returns something true.
const until = (page, fn, what, arg) =>
  pollUntil(() => page.evaluate(fn, arg), { timeout: patience, interval: 100, what });

// What the screen shows, or '' where there is none (a page between loads).
const screenOf = (page) =>
  page
    .evaluate(() => (document.getElementById('screen') ? document.getElementById('screen').textContent : ''))
    .catch(() => '');

const screenShows = (page, text) =>
  pollUntil(async () => (await screenOf(page)).includes(text), {
    timeout: patience,
    interval: 100,
    failure: async () =>
      `waited ${patience} ms for ${JSON.stringify(text)}; the screen shows ${JSON.stringify(await screenOf(page))}`,
  });

async function reload(page) {
  await page.evaluate(() => {
    window.beforeReload = true;
    setTimeout(() => location.reload());
  });
  await until(
    page,
    () => !window.beforeReload && document.readyState === 'complete',
    'the page to load again',
  );
}

async function typeLine(page, keys) {
  await page.type(keys);
  await page.press('Enter');
}

// The session the README shows, through to its closing line, in a run of
// its own (New run). The page shows the program's first question before the
// program itself has started (it is written into the page), and what is
// typed before the program starts is echoed before its first words, as a
// terminal echoes type-ahead: in a new run the question on the screen is
// the program's own.
async function runSession(page) {
  // The app must have opened: a browser's own error page has no New run.
  await until(page, () => document.getElementById('new-run') !== null, 'the app, with its New run button');
  await page.click('#new-run');
  for (const [asked, line] of golden.answers.entries()) {
    await pollUntil(
      async () => {
        const text = await page.evaluate(currentRunText);
        return text.endsWith('-> ') && text.split('-> ').length === asked + 2;
      },
      { timeout: patience, interval: 100, what: `prompt ${asked + 1}` },
    );
    await typeLine(page, line);
  }
  await screenShows(page, golden.screen);
}

const controlled = (page) =>
  until(page, () => navigator.serviceWorker.controller !== null, 'a worker to control the page');

// The page first shown, its worker then ready, and the page loaded again
// under its control: the app kept, as a phone keeps it after one visit.
async function installed(page, worker) {
  await screenShows(page, "circular 'chute?(x/c) -> ");
  await until(
    page,
    () =>
      Promise.race([
        navigator.serviceWorker.ready.then(() => true),
        new Promise((resolve) => setTimeout(() => resolve(false), 500)),
      ]),
    `${worker} to be ready`,
  );
  await reload(page);
  await controlled(page);
}

async function cachesNamed(page) {
  return page.evaluate(() => caches.keys());
}

// What Chromium would say stands in the way of installing it, and its manifest.
async function installChecks(page) {
  const session = await page.page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, [], 'Chromium would not install it');
  const manifest = await session.send('Page.getAppManifest');
  assert.deepStrictEqual(manifest.errors, [], 'the manifest does not parse');
  const parsed = JSON.parse(manifest.data);
  const sizes = parsed.icons.map((icon) => icon.sizes).sort();
  assert.deepStrictEqual(sizes, ['192x192', '512x512']);
  assert.ok(
    parsed.icons.some((icon) => /maskable/.test(icon.purpose || '')),
    'no maskable icon',
  );
}

// The second build: another release, different in what it shows.
function secondBuild(files) {
  const second = new Map(files);
  const index = files
    .get('index.html')
    .toString()
    .replace('<h1>Quillora</h1>', '<h1>Quillora (second build)</h1>');
  assert.notStrictEqual(index, files.get('index.html').toString());
  second.set('index.html', Buffer.from(index));
  const worker = files
    .get('service-worker.js')
    .toString()
    .replace(/const release = "([0-9a-f]+)";/, 'const release = "$1-second";');
  second.set('service-worker.js', Buffer.from(worker));
  return second;
}

// What a host that sends everything with a manifest beside it must hold:
// start_url and scope inside the folder, wherever the folder is put.
function checkManifest(files) {
  const manifest = JSON.parse(files.get('manifest.webmanifest').toString());
  for (const at of ['https://host/', 'https://host/clubs/quillora/']) {
    const base = new URL('manifest.webmanifest', at);
    for (const key of ['start_url', 'scope']) {
      assert.ok(new URL(manifest[key], base).href.startsWith(at), `the manifest's ${key} leaves ${at}`);
    }
    // The id, which browsers resolve against start_url, names the folder.
    assert.ok(manifest.id !== undefined, 'the manifest names no id: each release would be another app');
    assert.strictEqual(new URL(manifest.id, new URL(manifest.start_url, base)).href, at, "the manifest's id");
  }
}

async function checkSite(browser, files) {
  checkManifest(files);
  // Kept by browsers for an hour, as real hosts send it: an update must get
  // past that.
  const host = new Host(files, { cacheFor: 3600 });
  const url = await host.start();
  const page = await browser.open(url, phone, { watch: false });
  try {
    await installed(page, 'the worker');
    if (engine === 'chromium') await installChecks(page);

    // No network: the app opens again and runs a whole session.
    await host.stop();
    await reload(page);
    await runSession(page);

    // A weak signal (a host that takes the request and never answers): the
    // app opens from what it kept, at once.
    await host.start(files, { hang: true });
    await reload(page);
    await screenShows(page, "circular 'chute?(x/c) -> ");
    await host.stop();

    // A new release of which one file cannot be had (a 404): the phone keeps
    // the release it has, whole, and runs it with no network.
    const broken = secondBuild(files);
    broken.delete('index.html');
    const asked = host.requests.length;
    await host.start(broken);
    await reload(page);
    // The page itself comes from what was kept: a request for it is the new
    // release's worker trying to keep it.
    await pollUntil(() => host.requests.slice(asked).includes('/index.html'), {
      timeout: patience,
      what: 'the new release to be tried',
    });
    await until(
      page,
      () => navigator.serviceWorker.getRegistration().then((r) => r && !r.installing),
      'the new release to be kept or given up',
    );
    await host.stop();
    await reload(page);
    await runSession(page);
    assert.strictEqual(await page.evaluate(() => document.querySelector('h1').textContent), 'Quillora');

    // A second build on the host: the next visit, online, fetches it whole;
    // the one after shows it, and the first build's cache is gone.
    const second = secondBuild(files);
    await host.start(second);
    await reload(page);
    const release = /const release = "([^"]+)"/.exec(second.get('service-worker.js').toString())[1];
    await until(
      page,
      (r) => caches.keys().then((names) => names.length === 1 && names[0].endsWith(` ${r}`)),
      'the second build to be kept in place of the first',
      release,
    );
    await reload(page);
    await screenShows(page, "circular 'chute?(x/c) -> ");
    const heading = await page.evaluate(() => document.querySelector('h1').textContent);
    assert.strictEqual(heading, 'Quillora (second build)', 'the first build is still shown');
    const kept = await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      const result = {};
      for (const request of await cache.keys())
        result[new URL(request.url).pathname.slice(1)] = (await (await cache.match(request)).text()).length;
      return result;
    });
    assert.deepStrictEqual(
      Object.keys(kept).sort(),
      [...second.keys()].filter((n) => n !== 'service-worker.js').sort(),
      'the worker does not keep every file of the site',
    );
    for (const [name, length] of Object.entries(kept)) {
      if (!name.endsWith('.png'))
        assert.strictEqual(length, second.get(name).toString().length, `${name} is not the second build's`);
    }
    // And with the network gone again, the second build runs.
    await host.stop();
    await reload(page);
    await runSession(page);
    assert.strictEqual(
      await page.evaluate(() => document.querySelector('h1').textContent),
      'Quillora (second build)',
    );
    assert.strictEqual((await cachesNamed(page)).length, 1);

    // The kept files cleared (by the user, or the browser short of space):
    // with no network the app says in plain words why it cannot open, and
    // with the network back it opens from there.
    await page.evaluate(async () => {
      for (const name of await caches.keys()) await caches.delete(name);
    });
    await reload(page);
    const said = await until(
      page,
      () => document.body && document.body.textContent.includes('cannot open') && document.body.textContent,
      'the app to say it cannot open',
    );
    assert.match(said, /no network now/);
    assert.ok(
      !said.includes('<h1>') && (await page.evaluate(() => document.querySelector('h1') !== null)),
      `the page that says so is shown as markup:\n${said}`,
    );
    await host.start(second);
    await reload(page);
    await runSession(page);
  } finally {
    await page.close();
    if (host.server.listening) await host.stop();
  }
}

// Two copies of the app on one host, at /a/ and /b/ (two clubs' pages, say):
// each keeps its own files, and visiting one leaves the other working offline.
async function checkTwoCopies(browser, files) {
  const host = new Host(files, { folders: ['a/', 'b/'] });
  const url = await host.start();
  // One page at a time: a page behind another draws no frames.
  const visit = async (folder, use) => {
    const page = await browser.open(`${url}${folder}`, phone, { watch: false });
    try {
      await use(page);
    } finally {
      await page.close();
    }
  };
  try {
    for (const folder of ['a/', 'b/']) {
      await visit(folder, async (page) => {
        await installed(page, `the worker at /${folder}`);
        if (folder === 'b/') {
          const kept = await cachesNamed(page);
          assert.strictEqual(kept.length, 2, `two copies of the app keep ${JSON.stringify(kept)}`);
        }
      });
    }
    await host.stop();
    for (const folder of ['a/', 'b/']) await visit(folder, runSession);
  } finally {
    if (host.server.listening) await host.stop();
  }
}

// Each break is a list of [file, change]: a change as tests/web/breaks.js has
// them. The worker's list of files, which the build writes into it, and the
// manifest are data, changed as text.
const breaks = [
  [
    'no worker',
    [
      [
        'index.html',
        { module: 'offline.js', replace: 'keepForUseOffline', by: 'function keepForUseOffline() {}' },
      ],
    ],
  ],
  ['index.html left out of what the worker keeps', [['service-worker.js', ['"index.html",', '']]]],
  ['a manifest without icons', [['manifest.webmanifest', ['"icons": [', '"icon": [']]], ['chromium']],
  [
    'old caches kept',
    [['service-worker.js', { replace: 'dropOldCaches', by: 'async function dropOldCaches() {}' }]],
  ],
  [
    "another copy's caches taken for old ones",
    [
      [
        'service-worker.js',
        { replace: 'ours', by: "function ours(name) { return name.startsWith('quillora '); }" },
      ],
    ],
  ],
  ['the icons left out of what the worker keeps', [['service-worker.js', ['"icon-192.png",', '']]]],
  [
    "the 'cannot open' page sent as plain text",
    [
      [
        'service-worker.js',
        {
          replace: 'cannotOpenResponse',
          by:
            'function cannotOpenResponse() { ' +
            "return new Response(cannotOpen, { status: 503, headers: { 'Content-Type': 'text/plain' } }); }",
        },
      ],
    ],
  ],
  [
    'the network tried before what was kept',
    [
      [
        'service-worker.js',
        {
          replace: 'respond',
          by:
            'async function respond(request) { const kept = await keptFor(request); ' +
            'if (kept && !navigator.onLine) return kept; return fromNetwork(request); }',
        },
      ],
    ],
  ],
  // WebKitGTK's automation keeps no HTTP cache for a worker's requests to
  // fall into.
  [
    'the HTTP cache let in',
    [['service-worker.js', { replace: 'fresh', by: 'const fresh = (file) => new Request(file);' }]],
    ['chromium', 'firefox'],
  ],
  [
    'a release kept without a file it lacks',
    [
      [
        'service-worker.js',
        {
          replace: 'keepRelease',
          by: 'async function keepRelease(cache) { await Promise.allSettled(files.map((file) => cache.add(fresh(file)))); }',
        },
      ],
    ],
  ],
  ["a start_url at the host's root", [['manifest.webmanifest', ['"start_url": "./"', '"start_url": "/"']]]],
  ['a manifest without an id', [['manifest.webmanifest', ['"id": "./",', '']]]],
];

// The site's build names each release after what it holds: built again from
// the same page it is the same release, from a page that differs in one
// character another, so that phones update when, and only when, it changed.
// Each release is the same app, packed into the same folder.
function checkReleaseNames(files) {
  const build = path.dirname(path.resolve(siteDir));
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quillora-site-'));
  try {
    const page = fs.readFileSync(path.join(build, 'quillora.html'), 'utf8');
    const releaseOf = (text, name) => {
      fs.writeFileSync(path.join(scratch, `${name}.html`), text);
      execFileSync(process.execPath, [
        path.join(__dirname, '..', '..', 'web', 'build-site.js'),
        path.join(scratch, `${name}.html`),
        path.join(__dirname, '..', '..', 'web'),
        path.join(build, 'icons'),
        path.join(scratch, name),
      ]);
      return /const release = "([^"]+)"/.exec(
        fs.readFileSync(path.join(scratch, name, 'service-worker.js'), 'utf8'),
      )[1];
    };
    const idOf = (name) =>
      JSON.parse(fs.readFileSync(path.join(scratch, name, 'manifest.webmanifest'), 'utf8')).id;
    const built = /const release = "([^"]+)"/.exec(files.get('service-worker.js').toString())[1];
    assert.strictEqual(releaseOf(page, 'again'), built, 'the same page built again is another release');
    assert.notStrictEqual(
      releaseOf(page.replace('<h1>Quillora</h1>', '<h1>Quillora!</h1>'), 'changed'),
      built,
      'a changed page is the same release',
    );
    const builtId = JSON.parse(files.get('manifest.webmanifest').toString()).id;
    assert.strictEqual(idOf('changed'), builtId, 'another release is another app');
    // The packed folder has no version in its name, so that the next
    // release unpacks to the same folder, at the same address.
    const listed = execFileSync('tar', ['-tzf', path.join(build, 'quillora-site.tar.gz')], {
      encoding: 'utf8',
    })
      .split('\n')
      .filter(Boolean);
    assert.deepStrictEqual([...new Set(listed.map((name) => name.split('/')[0]))], ['quillora-site']);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

async function main() {
  const files = readSite(siteDir);
  checkReleaseNames(files);
  const browser = await drivers.launch(engine, binary, browserBinary);
  let failures = [];
  try {
    await checkSite(browser, files);
    await checkTwoCopies(browser, files);
    console.log(
      `ok    ${engine}: the site installs, opens with no network, updates whole, says why when it cannot open, and two copies keep apart`,
    );
    if (checkBreaks) {
      patience = 8000;
      failures = await expectBreaksToFail(
        engine,
        breaks,
        async (changes) => {
          const broken = new Map(files);
          for (const [file, change] of changes) {
            const text = broken.get(file).toString();
            broken.set(
              file,
              Buffer.from(
                file === 'index.html' ? await breakPage(text, [change]) : breakText(text, [change], file),
              ),
            );
          }
          return broken;
        },
        (broken) => checkTwoCopies(browser, broken).then(() => checkSite(browser, broken)),
      );
    }
  } finally {
    await browser.close();
  }
  if (failures.length) throw new Error(failures.join('\n'));
}

main().then(
  () => process.exit(0),
  (error) => {
    console.error(`FAIL: ${error.stack || error}`);
    process.exit(1);
  },
);
