// Loads Rive files in the Rive web runtime in headless Chromium, for the comparison test:
// the high-level runtime reports what each file holds, and the low-level one draws frames.
// The runtimes, the page and the files are served from 127.0.0.1 by this script.
//   node rive_runtime_frames.js LIST.tsv
// LIST lines: input.riv<TAB>width<TAB>height<TAB>seconds,seconds,... (or - for none)<TAB>out prefix.
// Prints one JSON line per input line, in order: {"ok": true, "artboards": [{"name", "animations",
// "stateMachines"}], "first": {"width", "height", "fps", "duration", "workStart", "workEnd"}} with one PNG per
// time at "<prefix><index>.png", or {"ok": false, "error": "..."}. "first" is the first artboard's size
// and its first animation's rate and length in frames (0 without animation, drawn as it is set up).
// Env: CHROMIUM (the browser), PROFILE (a fresh profile folder), RIVE_CANVAS and RIVE_ADVANCED
// (the package folders of @rive-app/canvas and @rive-app/canvas-advanced).
'use strict';
const fs = require('fs');
const path = require('path');
const browser_run = require('./browser_run.js');

const PAGE = `<!doctype html><html><head><style>html,body{margin:0;background:transparent}</style>
<script src="/canvas/rive.js"></script></head><body><canvas id="c"></canvas><script type="module">
import RiveCanvas from '/advanced/canvas_advanced.mjs';
rive.RuntimeLoader.setWasmUrl(location.origin + '/canvas/rive.wasm');
// The package ships its module as rive.wasm, whatever name the loader asks for.
const low = RiveCanvas({ locateFile: (file) => location.origin + '/advanced/' + (file.endsWith('.wasm') ? 'rive.wasm' : file) });
const bytesOf = async (url) => new Uint8Array(await (await fetch(url)).arrayBuffer());

// What the high-level runtime makes of the file.
window.contents = (url) => new Promise(async (resolve, reject) => {
  const buffer = (await bytesOf(url)).buffer;
  const canvas = document.createElement('canvas');
  const r = new rive.Rive({ buffer, canvas, autoplay: false,
    onLoad: () => { const c = r.contents; r.cleanup(); resolve(c); },
    onLoadError: (e) => reject(new Error('load error: ' + (e && e.data))) });
});

// The first artboard's size and the rate and length of its first animation.
window.first = async (url) => {
  const runtime = await low;
  const file = await runtime.load(await bytesOf(url));
  const artboard = file.artboardByIndex(0);
  const bounds = artboard.bounds;
  const out = { width: bounds.maxX - bounds.minX, height: bounds.maxY - bounds.minY, fps: 0, duration: 0, workStart: 0, workEnd: 0 };
  if (artboard.animationCount() > 0) {
    const animation = artboard.animationByIndex(0);
    // An animation with its work area on starts there; the bindings tell no flag, but the time does.
    const instance = new runtime.LinearAnimationInstance(animation, artboard);
    const start = Math.round(instance.time * animation.fps);
    instance.delete();
    Object.assign(out, { fps: animation.fps, duration: animation.duration,
      workStart: start > 0 ? start : 0, workEnd: start > 0 ? animation.workEnd : 0 });
  }
  artboard.delete();
  file.delete();
  return out;
};

// The first artboard with its first animation at each time, as PNG data URLs.
window.frames = async (url, w, h, times) => {
  const runtime = await low;
  const file = await runtime.load(await bytesOf(url));
  const canvas = document.getElementById('c');
  canvas.width = w; canvas.height = h;
  const renderer = runtime.makeRenderer(canvas);
  const out = [];
  for (const time of times) {
    const artboard = file.artboardByIndex(0);
    const animation = artboard.animationCount() > 0
      ? new runtime.LinearAnimationInstance(artboard.animationByIndex(0), artboard) : null;
    if (animation) {
      animation.advance(time);
      animation.apply(1);
    }
    artboard.advance(0);
    await new Promise((resolve) => runtime.requestAnimationFrame(() => {
      renderer.clear();
      renderer.save();
      renderer.align(runtime.Fit.none, runtime.Alignment.topLeft, { minX: 0, minY: 0, maxX: w, maxY: h }, artboard.bounds);
      artboard.draw(renderer);
      renderer.restore();
      resolve();
    }));
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    out.push(canvas.toDataURL('image/png'));
    if (animation)
      animation.delete();
    artboard.delete();
  }
  renderer.delete();
  file.delete();
  return out;
};
window.ready = true;
</script></body></html>`;

const types = { '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm' };

const main = async () => {
  const jobs = fs.readFileSync(process.argv[2], 'utf8').split('\n').filter((line) => line.trim()).map((line) => {
    const [input, w, h, times, out] = line.split('\t');
    return { input: path.resolve(input), w: +w, h: +h, times: times === '-' ? [] : times.split(',').map(Number), out };
  });
  // Only the page, the two runtimes and the listed files are served.
  const listed = new Set(jobs.map((job) => job.input));
  const roots = { '/canvas/': process.env.RIVE_CANVAS, '/advanced/': process.env.RIVE_ADVANCED };
  const { server, base } = await browser_run.serve((url) => {
    if (url === '/')
      return [null, 'text/html', PAGE];
    for (const [prefix, root] of Object.entries(roots)) {
      const name = url.slice(prefix.length);
      if (url.startsWith(prefix) && /^[\w.-]+$/.test(name))
        return [path.join(root, name), types[path.extname(name)] || 'application/octet-stream'];
    }
    if (url.startsWith('/f/') && listed.has(url.slice(2)))
      return [url.slice(2), 'application/octet-stream'];
    return null;
  });
  const browser = await browser_run.launch();
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto(base + '/', { waitUntil: 'load' });
    await page.waitForFunction('window.ready === true', { timeout: 30000 });
    for (const job of jobs) {
      problems.length = 0;
      let line;
      try {
        const url = base + '/f' + encodeURI(job.input);
        const contents = await page.evaluate((u) => window.contents(u), url);
        const first = contents.artboards.length ? await page.evaluate((u) => window.first(u), url) : null;
        const images = job.times.length ? await page.evaluate((...a) => window.frames(...a), url, job.w, job.h, job.times) : [];
        images.forEach((image, i) => fs.writeFileSync(job.out + i + '.png', Buffer.from(image.split(',')[1], 'base64')));
        line = { ok: problems.length === 0, artboards: contents.artboards, first, error: problems.join('; ') };
      } catch (e) {
        line = { ok: false, error: String((e && e.message) || e).split('\n')[0] + (problems.length ? '; ' + problems.join('; ') : '') };
      }
      console.log(JSON.stringify(line));
    }
  } finally {
    await browser.close();
    server.close();
  }
};

browser_run.run(main);
