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
const path = require('path');
const browser_run = require('./browser_run.js');

const runtime = process.env.RIVE_PAGE_RUNTIME;

const main = async () => {
  const pages = process.argv.slice(2).map((page) => path.resolve(page));
  const { server, base } = await browser_run.serve((url) =>
    url.startsWith('/p/') && pages.includes(url.slice(2)) ? [url.slice(2), 'text/html'] : null);
  const browser = await browser_run.launch();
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

browser_run.run(main);
