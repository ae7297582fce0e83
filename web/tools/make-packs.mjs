// Packs the cooked content and the fonts for the browser build:
//   node make-packs.mjs <cooked content dir> <fonts dir> <out dir>
// Writes <out>/packs/<name>-<hash>.pack and <out>/packs.json, which names
// each pack's file and lists the files in it. A pack is "LDGP", a u32 file
// count, then per file a u32 path length, the path, a u32 size, the bytes
// (little-endian), read by engine/platform/memory_files.cpp. Paths are
// absolute without the leading '/', as the game asks for them.
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';

const [contentDir, fontsDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: make-packs.mjs <cooked content dir> <fonts dir> <out dir>');
  process.exit(2);
}

// The web build reads the content at /content and the fonts where the
// desktop finds them; the colour emoji font is left out: nothing the game
// draws at run time uses it (pictures are cooked images).
const contentRoot = 'content';
const fontRoot = 'usr/share/fonts';
const fonts = [
  'truetype/noto/NotoNaskhArabic-Bold.ttf', 'truetype/noto/NotoNaskhArabic-Regular.ttf',
  'truetype/noto/NotoKufiArabic-Bold.ttf', 'truetype/noto/NotoKufiArabic-Regular.ttf',
  'truetype/noto/NotoSans-Bold.ttf', 'truetype/noto/NotoSans-Regular.ttf',
];

function walk(dir) {
  const out = [];
  for (const name of readdirSync(dir).sort()) {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) out.push(...walk(p));
    else out.push(p);
  }
  return out;
}

// Which pack a content file goes in: what one letter alone uses waits until
// that letter is first played, what all letters' puzzles share until the
// first one is; the rest is needed before the menu.
export function packFor(path) {
  if (/^sprites\/letters\/\d+\/button\.png$/.test(path)) return 'core';  // the letters' buttons on the menus
  // What every letter's puzzles use of the other letters: their names and
  // sounds, their animals' names, and the letters to choose among. (A
  // puzzle's load decodes every short clip it names, so a clip named for all
  // letters must not sit in a letter's pack.)
  if (/^voice\/[a-z]+\/(?:letter|animal|sounds)_\d+\.ogg$/.test(path) || /^sprites\/letters\/\d+\/choice\.png$/.test(path)) {
    return 'alphabet';
  }
  const m = path.match(/^sprites\/(?:pictures|letters|animals|tracing)\/(\d+)\//) ||
            path.match(/^voice\/[a-z]+\/(?:complete|learned)_(\d+)\.ogg$/) ||
            path.match(/^voice\/[a-z]+\/p\d+_(\d+)_\d+\.ogg$/) ||  // the names of a letter's pictures
            path.match(/^templates\/AnimalPrefabs2?\/AlphabetPiecepanal(\d+)\.json$/);
  return m ? `letter-${m[1]}` : 'core';
}

const packs = new Map();
function add(pack, name, bytes) {
  if (!packs.has(pack)) packs.set(pack, []);
  packs.get(pack).push([name, bytes]);
}
for (const file of walk(contentDir)) {
  const rel = relative(contentDir, file).split('\\').join('/');
  add(process.env.LDG_ONE_PACK ? 'core' : packFor(rel), `${contentRoot}/${rel}`, readFileSync(file));
}
for (const font of fonts) add('core', `${fontRoot}/${font}`, readFileSync(join(fontsDir, font)));

function u32(n) {
  const b = Buffer.alloc(4);
  b.writeUInt32LE(n);
  return b;
}

mkdirSync(join(outDir, 'packs'), { recursive: true });
const index = { packs: {}, files: {} };
for (const [name, files] of [...packs.entries()].sort()) {
  const parts = [Buffer.from('LDGP'), u32(files.length)];
  for (const [path, bytes] of files) {
    const p = Buffer.from(path);
    parts.push(u32(p.length), p, u32(bytes.length), bytes);
  }
  const pack = Buffer.concat(parts);
  const hash = createHash('sha256').update(pack).digest('hex').slice(0, 12);
  const file = `packs/${name}-${hash}.pack`;
  writeFileSync(join(outDir, file), pack);
  index.packs[name] = { file, bytes: pack.length };
  for (const [path] of files) if (name !== 'core') index.files['/' + path] = name;
}
writeFileSync(join(outDir, 'packs.json'), JSON.stringify(index));
const summary = Object.entries(index.packs).map(([n, p]) => `${n} ${(p.bytes / 1e6).toFixed(1)} MB`);
console.log(`packs: ${summary.length} (${summary.slice(0, 3).join(', ')}${summary.length > 3 ? ', ...' : ''})`);
