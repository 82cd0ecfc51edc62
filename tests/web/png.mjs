// Reads the 8-bit RGB(A) PNGs a browser's screenshot gives, into RGBA pixels.
import { inflateSync } from 'node:zlib';

export function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8], colour = data[9], interlace = data[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) throw new Error('unsupported PNG');
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    rgba[i * 4] = rows[i * channels];
    rgba[i * 4 + 1] = rows[i * channels + 1];
    rgba[i * 4 + 2] = rows[i * channels + 2];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// The pixels within `tolerance` of `colour` ([r, g, b]): how many, and their middle.
export function findColour(image, colour, tolerance = 24) {
  let count = 0, sx = 0, sy = 0;
  for (let y = 0; y < image.height; ++y) {
    for (let x = 0; x < image.width; ++x) {
      const i = (y * image.width + x) * 4;
      if (Math.abs(image.rgba[i] - colour[0]) + Math.abs(image.rgba[i + 1] - colour[1]) +
          Math.abs(image.rgba[i + 2] - colour[2]) > tolerance) continue;
      ++count;
      sx += x;
      sy += y;
    }
  }
  return { count, share: count / (image.width * image.height), x: count ? sx / count : -1, y: count ? sy / count : -1 };
}

// The middle of the rows holding a run of at least `minRun` pixels near `colour`
// side by side: a wide button of that colour, apart from smaller marks of it.
// `area` ({x0, x1, y0, y1}, fractions of the image) limits the search.
export function findWideBand(image, colour, minRun, tolerance = 30, area = { x0: 0, x1: 1, y0: 0, y1: 1 }) {
  let rows = 0, sx = 0, sy = 0;
  const x0 = Math.floor(area.x0 * image.width), x1 = Math.floor(area.x1 * image.width);
  for (let y = Math.floor(area.y0 * image.height); y < Math.floor(area.y1 * image.height); ++y) {
    let run = 0, best = 0, bestEnd = 0;
    for (let x = x0; x < x1; ++x) {
      const i = (y * image.width + x) * 4;
      const near = Math.abs(image.rgba[i] - colour[0]) + Math.abs(image.rgba[i + 1] - colour[1]) +
          Math.abs(image.rgba[i + 2] - colour[2]) <= tolerance;
      run = near ? run + 1 : 0;
      if (run > best) { best = run; bestEnd = x; }
    }
    if (best < minRun) continue;
    ++rows;
    sx += bestEnd - best / 2;
    sy += y;
  }
  return { rows, x: rows ? sx / rows : -1, y: rows ? sy / rows : -1 };
}
