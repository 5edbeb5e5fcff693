// Opens Rive preview pages in headless Chromium, for the page test. The pages are served
// from 127.0.0.1 by this script; the requests they make to the runtime's CDN (the script
// the page names, then the runtime's WebAssembly module) are answered from the installed
// package of that version, so nothing leaves the machine and the page is tested as saved.
//   node rive_html_page.js page.html...
// Prints one JSON line per page: {"ok": bool, "drawn": bool, "injected": bool, "error": "..."}.
// Env: CHROMIUM (the browser), PROFILE (a fresh profile folder), RIVE_PAGE_RUNTIME (the
// package folder of the runtime version the page names).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const runtime = process.env.RIVE_PAGE_RUNTIME;

const main = async () => {
  const pages = process.argv.slice(2).map((page) => path.resolve(page));
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(req.url.split('?')[0]);
    // The browser asks for an icon; there is none, which is no error of the page.
    if (url === '/favicon.ico')
      return res.writeHead(204), res.end();
    if (!url.startsWith('/p/') || !pages.includes(url.slice(2)))
      return res.writeHead(404), res.end();
    res.writeHead(200, { 'content-type': 'text/html' });
    res.end(fs.readFileSync(url.slice(2)));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}`;

  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--hide-scrollbars', `--user-data-dir=${process.env.PROFILE}`];
  // Chromium refuses to start its sandbox as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM, headless: true, args });
  try {
    for (const file of pages) {
      const page = await browser.newPage();
      const problems = [];
      page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
      page.on('pageerror', (error) => problems.push(String(error)));
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        const url = request.url();
        if (url.startsWith(base))
          return request.continue();
        const cors = { 'access-control-allow-origin': '*' };
        if (url === 'https://unpkg.com/@rive-app/canvas@1.0.79')
          return request.respond({ status: 200, contentType: 'text/javascript', headers: cors,
            body: fs.readFileSync(path.join(runtime, 'rive.js')) });
        if (/^https:\/\/unpkg\.com\/@rive-app\/canvas@1\.0\.79\/rive(_fallback)?\.wasm$/.test(url))
          return request.respond({ status: 200, contentType: 'application/wasm', headers: cors,
            body: fs.readFileSync(path.join(runtime, path.basename(url))) });
        problems.push('blocked request to ' + url);
        return request.abort();
      });
      let line;
      try {
        await page.goto(base + '/p' + encodeURI(file), { waitUntil: 'load' });
        await new Promise((resolve) => setTimeout(resolve, 1500));
        const drawn = await page.evaluate(() => {
          const canvas = document.getElementById('animation');
          const probe = document.createElement('canvas');
          probe.width = canvas.width; probe.height = canvas.height;
          const context = probe.getContext('2d');
          context.drawImage(canvas, 0, 0);
          const data = context.getImageData(0, 0, probe.width, probe.height).data;
          for (let i = 3; i < data.length; i += 4)
            if (data[i] !== 0) return true;
          return false;
        });
        const injected = await page.evaluate(() => window.injected === 1);
        line = { ok: problems.length === 0, drawn, injected, error: problems.join('; ') };
      } catch (e) {
        line = { ok: false, error: String((e && e.message) || e).split('\n')[0] };
      }
      console.log(JSON.stringify(line));
      await page.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
};

main().catch((e) => {
  console.error(String((e && e.stack) || e));
  process.exit(1);
});
