// Serves the browser build on 127.0.0.1 with the headers its threads need:
//   node serve.mjs <site dir> [port]      (port 0: any free one)
// Prints "serving http://127.0.0.1:<port>/" once listening. Files are sent
// gzip-compressed when the browser accepts it, compressed before the server
// listens, as a static host keeps them (compressing a pack on its first
// request would be timed as the game's wait).
import { createServer } from 'node:http';
import { readFile, readdir, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { promisify } from 'node:util';
import { gzip, gzipSync } from 'node:zlib';

const root = normalize(process.argv[2] || 'build/web');
const port = Number(process.argv[3] ?? 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml', '.pack': 'application/octet-stream',
};
const gzipped = new Map();  // path -> { mtime, bytes }

const server = createServer(async (req, res) => {
  const headers = {
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin',
    'Cache-Control': 'no-cache',
  };
  try {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
    const info = await stat(file);
    if (!info.isFile()) throw Object.assign(new Error('not a file'), { code: 'ENOENT' });
    headers['Content-Type'] = types[extname(file)] || 'application/octet-stream';
    let body;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let entry = gzipped.get(file);
      if (!entry || entry.mtime !== info.mtimeMs) {
        entry = { mtime: info.mtimeMs, bytes: gzipSync(await readFile(file), { level: 6 }) };
        gzipped.set(file, entry);
      }
      headers['Content-Encoding'] = 'gzip';
      body = entry.bytes;
    } else {
      body = await readFile(file);
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  } catch (e) {
    res.writeHead(e.code === 'ENOENT' ? 404 : 500, headers);
    res.end(e.code === 'ENOENT' ? 'not found' : 'error');
  }
});
async function compressAll(dir) {
  await Promise.all((await readdir(dir, { withFileTypes: true })).map(async (entry) => {
    const file = join(dir, entry.name);
    if (entry.isDirectory()) return compressAll(file);
    const info = await stat(file);
    gzipped.set(file, { mtime: info.mtimeMs, bytes: await promisify(gzip)(await readFile(file), { level: 6 }) });
  }));
}
await compressAll(root);
server.listen(port, '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
