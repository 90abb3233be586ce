// Makes the site folder: the page as an app that a phone installs and that
// opens with no network. Anyone may copy the folder to any static host. It
// holds the page (index.html, with the links an app needs), its manifest, its
// icons (drawn from icon.svg by the build) and the worker that keeps them all.
// Usage: node build-site.js PAGE_HTML WEB_DIR ICONS_DIR SITE_DIR
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [pageHtml, webDir, iconsDir, siteDir] = process.argv.slice(2);
const colour = '#0b57d0'; // the icon's: it sits with either colour scheme

const appHead = `<link rel="manifest" href="manifest.webmanifest">
<link rel="apple-touch-icon" href="apple-touch-icon.png">
<meta name="theme-color" content="${colour}">
<meta name="mobile-web-app-capable" content="yes">
<meta name="apple-mobile-web-app-capable" content="yes">
<meta name="apple-mobile-web-app-title" content="Quillora">
`;
const page = fs.readFileSync(pageHtml, 'utf8');
const title = page.indexOf('</title>\n') + '</title>\n'.length;
if (title < '</title>\n'.length) throw new Error(`${pageHtml}: no <title>`);

// The app's id stays the same from release to release: a phone that has it
// installed takes the next release at the same address as the same app.
const manifest = {
  id: './',
  name: 'Quillora: parachute sizes for model rockets',
  short_name: 'Quillora',
  description: 'Sizes the recovery parachutes of a model rocket from its weight.',
  start_url: './',
  scope: './',
  display: 'standalone',
  theme_color: colour,
  background_color: colour,
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any maskable' },
  ],
};

const site = new Map([
  ['index.html', page.slice(0, title) + appHead + page.slice(title)],
  ['manifest.webmanifest', `${JSON.stringify(manifest, null, 2)}\n`],
]);
for (const icon of ['icon-192.png', 'icon-512.png', 'apple-touch-icon.png']) {
  site.set(icon, fs.readFileSync(path.join(iconsDir, icon)));
}
// The release is named after what it holds: a new build that changes any
// file is a new release, and one that changes none is the same.
const names = [...site.keys()].sort();
const hash = crypto.createHash('sha256');
for (const name of names) hash.update(`${name}\0`).update(site.get(name)).update('\0');
const release = hash.digest('hex').slice(0, 16);
const worker = fs
  .readFileSync(path.join(webDir, 'service-worker.js'), 'utf8')
  .split("'/*RELEASE*/'")
  .join(JSON.stringify(release))
  .replace(/\/\*FILES\*\/\s*\[\]/, () => JSON.stringify(names));
if (!worker.includes(JSON.stringify(names)))
  throw new Error('service-worker.js has no /*FILES*/ [] to fill in');
site.set('service-worker.js', worker);

fs.rmSync(siteDir, { recursive: true, force: true });
fs.mkdirSync(siteDir, { recursive: true });
for (const [name, content] of site) fs.writeFileSync(path.join(siteDir, name), content);
console.log(`${siteDir}: ${site.size} files, release ${release}`);
