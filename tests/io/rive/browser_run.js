// What the Rive browser scripts share: a headless Chromium for puppeteer-core, and a
// loopback server of a fixed set of files.
'use strict';
const fs = require('fs');
const http = require('http');
const puppeteer = require('puppeteer-core');

/// Chromium from CHROMIUM with a fresh profile from PROFILE.
exports.launch = () => {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--hide-scrollbars', `--user-data-dir=${process.env.PROFILE}`];
  // Chromium refuses to start its sandbox as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM, headless: true, args });
};

/**
 * Serves on 127.0.0.1, on a free port: `resolve(url)` gives [file, content type] or
 * [null, text] for a text page, or nothing for a 404. Returns the server and its base address.
 */
exports.serve = async (resolve) => {
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(req.url.split('?')[0]);
    // The browser asks for an icon; there is none, which is no error of the page.
    if (url === '/favicon.ico')
      return res.writeHead(204), res.end();
    const found = resolve(url);
    if (!found)
      return res.writeHead(404), res.end();
    const [file, type, text] = found;
    if (!file) {
      res.writeHead(200, { 'content-type': type });
      return res.end(text);
    }
    fs.readFile(file, (err, data) => {
      if (err)
        return res.writeHead(404), res.end();
      res.writeHead(200, { 'content-type': type });
      res.end(data);
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, base: `http://127.0.0.1:${server.address().port}` };
};

/// Runs main, printing a failure and leaving with 1.
exports.run = (main) => main().catch((e) => {
  console.error(String((e && e.stack) || e));
  process.exit(1);
});
