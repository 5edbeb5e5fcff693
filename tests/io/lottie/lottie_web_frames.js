// Draws frames of Lottie files with lottie-web's SVG renderer in headless Chromium, for the
// comparison test: the player, the page and the files are served from 127.0.0.1 by this script.
//   node lottie_web_frames.js LIST.tsv
// LIST lines: input.json<TAB>frame<TAB>width<TAB>height<TAB>out.png. Prints one line per input line,
// in order: "ok" or "error: message". Env: CHROMIUM (the browser), PROFILE (a fresh profile folder),
// LOTTIE_PLAYER (lottie.min.js to serve).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const PAGE = `<!doctype html><html><head><style>html,body{margin:0;background:transparent}
#c{position:absolute;left:0;top:0;overflow:hidden}</style><script src="/lottie.min.js"></script></head>
<body><div id="c"></div><script>
window.renderOne = (url, frame, w, h) => new Promise((resolve, reject) => {
  const box = document.getElementById('c');
  if (window.anim) window.anim.destroy();
  box.innerHTML = ''; box.style.width = w + 'px'; box.style.height = h + 'px';
  const anim = window.anim = lottie.loadAnimation({ container: box, renderer: 'svg', loop: false, autoplay: false,
    path: url, rendererSettings: { preserveAspectRatio: 'xMidYMid meet' } });
  anim.addEventListener('data_failed', () => reject(new Error('data_failed')));
  anim.addEventListener('DOMLoaded', () => {
    anim.goToAndStop(frame, true);
    requestAnimationFrame(() => requestAnimationFrame(() => resolve('ok')));
  });
});
</script></body></html>`;

const main = async () => {
  const jobs = fs.readFileSync(process.argv[2], 'utf8').split('\n').filter((line) => line.trim()).map((line) => {
    const [input, frame, w, h, out] = line.split('\t');
    return { input: path.resolve(input), frame: +frame, w: +w, h: +h, out };
  });
  // Only the page, the player and the listed files are served.
  const listed = new Set(jobs.map((job) => job.input));
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(req.url.split('?')[0]);
    if (url === '/') {
      res.writeHead(200, { 'content-type': 'text/html' });
      return res.end(PAGE);
    }
    const file = url === '/lottie.min.js' ? process.env.LOTTIE_PLAYER : url.slice(2);
    if (url !== '/lottie.min.js' && !(url.startsWith('/f/') && listed.has(file))) {
      res.writeHead(404);
      return res.end();
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        return res.end();
      }
      res.writeHead(200, { 'content-type': file.endsWith('.js') ? 'text/javascript' : 'application/json' });
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}`;

  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--hide-scrollbars', `--user-data-dir=${process.env.PROFILE}`];
  // Chromium refuses to start its sandbox as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM, headless: true, args });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: Math.max(...jobs.map((j) => j.w)), height: Math.max(...jobs.map((j) => j.h)) });
    await page.goto(base + '/', { waitUntil: 'load' });
    for (const job of jobs) {
      let line = 'ok';
      try {
        await page.evaluate((...a) => window.renderOne(...a), base + '/f' + encodeURI(job.input), job.frame, job.w, job.h);
        const box = await page.$('#c');
        await box.screenshot({ path: job.out, omitBackground: true });
      } catch (e) {
        line = 'error: ' + String((e && e.message) || e).split('\n')[0];
      }
      console.log(line);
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
