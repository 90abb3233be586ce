// A static host on 127.0.0.1 for the site folder, or the page alone: its files
// at the root and nothing else. It can be stopped (the network gone) and
// started again on the same port (the same origin), with another build if
// need be. It keeps the path of every request, in order.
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
  constructor(files) {
    this.files = files;
    this.server = null;
    this.port = 0;
    this.requests = [];
  }
  async start(files = this.files) {
    this.files = files;
    this.server = http.createServer((request, response) => {
      this.requests.push(request.url);
      const name = decodeURIComponent(new URL(request.url, 'http://host/').pathname.slice(1)) || 'index.html';
      if (!this.files.has(name)) {
        response.writeHead(404);
        return response.end();
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(name)], 'Cache-Control': 'no-cache' });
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
