// Compares pairs of PNG files for bench/rive_runtime_compare.py, both laid on white.
//   node rive_png_diff.js PAIRS.tsv
// PAIRS lines: ours.png<TAB>theirs.png. Prints one JSON line per pair, in order:
// {"ours": drawn, "theirs": drawn, "share": differing share or null when the sizes differ}.
// A picture is drawn when a pixel is not fully transparent; a pixel differs when a channel
// differs by more than the tolerance.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

const tolerance = 32;

/// 8-bit RGB, RGBA, grey, grey with alpha or palette PNGs, not interlaced, as RGBA bytes.
const decode = (file) => {
  const data = fs.readFileSync(file);
  let at = 8;
  let width = 0, height = 0, depth = 0, kind = 0, interlace = 0;
  const chunks = [];
  let palette = null, alphas = null;
  while (at + 8 <= data.length) {
    const length = data.readUInt32BE(at);
    const name = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (name === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      depth = body[8]; kind = body[9]; interlace = body[12];
    } else if (name === 'PLTE') palette = body;
    else if (name === 'tRNS') alphas = body;
    else if (name === 'IDAT') chunks.push(body);
    else if (name === 'IEND') break;
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[kind];
  if (depth !== 8 || !channels || interlace)
    throw new Error(`${file}: unsupported PNG (depth ${depth}, colour type ${kind}, interlace ${interlace})`);
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[out + x - channels] : 0;
      const b = y > 0 ? rows[out - stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[out - stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[out + x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    const s = i * channels;
    let r, g, b, alpha = 255;
    if (kind === 0 || kind === 4) { r = g = b = rows[s]; if (kind === 4) alpha = rows[s + 1]; }
    else if (kind === 3) {
      const index = rows[s];
      r = palette[index * 3]; g = palette[index * 3 + 1]; b = palette[index * 3 + 2];
      if (alphas && index < alphas.length) alpha = alphas[index];
    } else { r = rows[s]; g = rows[s + 1]; b = rows[s + 2]; if (kind === 6) alpha = rows[s + 3]; }
    rgba[i * 4] = r; rgba[i * 4 + 1] = g; rgba[i * 4 + 2] = b; rgba[i * 4 + 3] = alpha;
  }
  return { width, height, rgba };
};

const drawn = (image) => {
  for (let i = 3; i < image.rgba.length; i += 4)
    if (image.rgba[i] !== 0) return true;
  return false;
};

const on_white = (rgba, i) => {
  const alpha = rgba[i + 3] / 255;
  return [0, 1, 2].map((k) => rgba[i + k] * alpha + 255 * (1 - alpha));
};

const share = (a, b) => {
  if (a.width !== b.width || a.height !== b.height)
    return null;
  let differing = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    const p = on_white(a.rgba, i), q = on_white(b.rgba, i);
    if (Math.abs(p[0] - q[0]) > tolerance || Math.abs(p[1] - q[1]) > tolerance || Math.abs(p[2] - q[2]) > tolerance)
      differing++;
  }
  return differing / Math.max(1, a.width * a.height);
};

for (const line of fs.readFileSync(process.argv[2], 'utf8').split('\n').filter((l) => l.trim())) {
  const [ours, theirs] = line.split('\t');
  let result;
  try {
    const a = fs.existsSync(ours) ? decode(ours) : null;
    const b = fs.existsSync(theirs) ? decode(theirs) : null;
    result = { ours: !!a && drawn(a), theirs: !!b && drawn(b), share: a && b ? share(a, b) : null };
  } catch (e) {
    result = { ours: false, theirs: false, share: null, error: String(e.message || e) };
  }
  console.log(JSON.stringify(result));
}
