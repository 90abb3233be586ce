// A static host on 127.0.0.1 for the site folder, or the page alone: its files
// at the root and nothing else. It can be stopped (the network gone) and
// started again on the same port (the same origin), with another build if
// need be; it can also hang (accept every request and answer none: a weak
// signal). It keeps the path of every request, in order. It tells browsers
// to keep what it sends for an hour, as real hosts do (cacheFor, seconds).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A folder's files, by name.
const readSite = (dir) =>
  new Map(fs.readdirSync(dir).map((name) => [name, fs.readFileSync(path.join(dir, name))]));

class Host {
  // folders: where the files are served ([''], the root, unless told: ['a/',
  // 'b/'] serves two copies of them, at /a/ and /b/).
  constructor(files, { cacheFor = 0, folders = [''] } = {}) {
    this.files = files;
    this.cacheFor = cacheFor;
    this.folders = folders;
    this.server = null;
    this.port = 0;
    this.requests = [];
  }
  async start(files = this.files, { hang = false } = {}) {
    this.files = files;
    this.server = http.createServer((request, response) => {
      this.requests.push(request.url);
      if (hang) return undefined;
      const wanted = decodeURIComponent(new URL(request.url, 'http://host/').pathname.slice(1));
      const folder = this.folders.find((f) => wanted.startsWith(f));
      const name = folder === undefined ? '' : wanted.slice(folder.length) || 'index.html';
      if (!this.files.has(name)) {
        response.writeHead(404);
        return response.end();
      }
      const caching = this.cacheFor ? `max-age=${this.cacheFor}` : 'no-cache';
      response.writeHead(200, { 'Content-Type': types[path.extname(name)], 'Cache-Control': caching });
      return response.end(this.files.get(name));
    });
    await new Promise((resolve) => this.server.listen(this.port, '127.0.0.1', resolve));
    this.port = this.server.address().port;
    return `http://127.0.0.1:${this.port}/`;
  }
  async stop() {
    this.server.closeAllConnections();
    await new Promise((resolve) => this.server.close(resolve));
  }
}

module.exports = { Host, readSite };
