// The build sheet and the schematic as a reader sees them: trovex writes
// them for a table of networks, headless chromium loads and prints each
// sheet, rsvg-convert renders each schematic, and the page is measured.
//   node sheet_test.js TROVEX FIXTURE_DIR
// Prints one line per failed check and "N passed, N failed" at the end.
'use strict';

let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (e) {
  console.log('FAILED: playwright-core is not installed in tests/browser: run scripts/deps.sh');
  console.log('0 passed, 1 failed');
  process.exit(1);
}
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const [trovex, fixtures] = process.argv.slice(2);
const epoch = '1798934400'; // 2027-01-03
let passed = 0;
let failed = 0;

function check(ok, what) {
  if (ok) {
    passed++;
  } else {
    failed++;
    console.log('FAILED: ' + what);
  }
}

// The statements of a netlist, read on their own: keyword and two nodes.
function statements(text) {
  const out = [];
  for (const line of text.split(/\r\n|\n|\r/)) {
    const t = line.trim().split(/\s+/);
    if (['CAP', 'IND', 'SLC', 'PLC', 'PLCQ'].includes(t[0]) && t.length > 3 && !['PF', 'NH'].includes(t[1]))
      out.push([t[0], +t[1], +t[2]]);
  }
  return out;
}

// An 8-bit RGB or RGBA PNG as rsvg-convert writes it: width, height and
// the luminance of every pixel, composited on white.
function read_png(file) {
  const b = fs.readFileSync(file);
  let pos = 8;
  let width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < b.length) {
    const len = b.readUInt32BE(pos);
    const kind = b.toString('ascii', pos + 4, pos + 8);
    const data = b.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unexpected PNG form');
      type = data[9];
    } else if (kind === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const channels = type === 6 ? 4 : type === 2 ? 3 : type === 0 ? 1 : 0;
  if (!channels) throw new Error('unexpected PNG colour type ' + type);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pix = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pix[y * stride + x - channels] : 0;
      const up = y > 0 ? pix[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pix[(y - 1) * stride + x - channels] : 0;
      let p = 0;
      if (f === 1) p = a;
      else if (f === 2) p = up;
      else if (f === 3) p = (a + up) >> 1;
      else if (f === 4) {
        const q = a + up - c;
        const pa = Math.abs(q - a), pb = Math.abs(q - up), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? up : c;
      }
      pix[y * stride + x] = (v + p) & 255;
    }
  }
  const lum = new Float64Array(width * height);
  for (let i = 0; i < width * height; i++) {
    const o = i * channels;
    const alpha = channels === 4 ? pix[o + 3] / 255 : 1;
    const grey = channels >= 3 ? (pix[o] + pix[o + 1] + pix[o + 2]) / 3 : pix[o];
    lum[i] = grey * alpha + 255 * (1 - alpha);
  }
  return { width, height, lum };
}

function relative_luminance(hex) {
  const c = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255)
    .map((v) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
  return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

function run(args, dir) {
  const r = spawnSync(trovex, args, { cwd: dir, env: { ...process.env, SOURCE_DATE_EPOCH: epoch }, encoding: 'utf8' });
  return r;
}

// The networks: every class the program designs, 3 to 15 elements, the
// converters' ARD netlists and a fitted netlist of pairs.
function networks(dir) {
  const designs = [
    ['lp3', ['butterworth', 'lowpass', '--freq', '14', '--poles', '3', '--z', '50']],
    ['lp7', ['butterworth', 'lowpass', '--freq', '14', '--poles', '7', '--z', '50']],
    ['lp15', ['chebychev', 'lowpass', '--freq', '14', '--poles', '15', '--ripple', '0.1', '--z', '50']],
    ['hp5', ['chebychev', 'highpass', '--freq', '7', '--poles', '5', '--ripple', '0.5', '--z', '50', '--zload', '75']],
    ['hp12', ['butterworth', 'highpass', '--freq', '7', '--poles', '12', '--z', '50']],
    ['bp4', ['butterworth', 'bandpass', '--freq', '14', '--bandwidth', '2', '--poles', '4', '--z', '50']],
    ['bp7', ['chebychev', 'bandpass', '--freq', '14', '--bandwidth', '2', '--poles', '7', '--ripple', '0.1', '--z', '50']],
    ['bp15', ['chebychev', 'bandpass', '--freq', '14', '--bandwidth', '2', '--poles', '15', '--ripple', '0.5', '--z', '50']],
    ['br5', ['chebychev', 'bandreject', '--freq', '14', '--poles', '5', '--ripple', '0.1', '--z', '50']],
    ['br15', ['butterworth', 'bandreject', '--freq', '14', '--poles', '15', '--z', '50']],
    ['bessel6', ['bessel', 'lowpass', '--freq', '10', '--poles', '6', '--z', '50']],
    ['gauss_bp5', ['gaussian-6db', 'bandpass', '--freq', '10', '--bandwidth', '2', '--poles', '5', '--z', '50']],
    ['linph_hp8', ['linear-phase-0.5', 'highpass', '--freq', '10', '--poles', '8', '--z', '50']],
    ['ell_lp1', ['elliptic', '--pass', '10', '--stop', '14', '--zeros', '1', '--rejection', '30', '--z', '50']],
    ['ell_lp3', ['elliptic', '--pass', '10', '--stop', '12', '--zeros', '3', '--rejection', '60', '--z', '50']],
    ['ell_hp7', ['elliptic', '--pass', '12', '--stop', '10', '--zeros', '7', '--rejection', '60', '--z', '50']],
    ['ell_lp7', ['elliptic', '--pass', '10', '--stop', '11', '--zeros', '7', '--rejection', '80', '--z', '50']],
    ['nbp3', ['narrowband', '--freq', '10', '--bandwidth', '0.5', '--poles', '3', '--z', '50', '--inductor', '1000']],
    ['nbp5m', ['narrowband', '--freq', '10', '--bandwidth', '0.5', '--poles', '5', '--z', '50', '--inductor', '1000', '--match']],
    ['nbp15m', ['narrowband', '--freq', '10', '--bandwidth', '1', '--poles', '15', '--z', '50', '--inductor', '680', '--match']],
  ];
  const out = [];
  for (const [name, args] of designs) {
    const r = run(['design', ...args, '-o', name + '.ckt'], dir);
    check(r.status === 0, name + ': trovex design ' + args.join(' ') + ': ' + r.stderr);
    if (r.status === 0) out.push(name + '.ckt');
  }
  for (const f of ['bandreject_cheb05_3db_n5_14m2_50to75.ard', 'lowpass_bw3_10mhz.lpdual',
                   'highpass_cheb05_3db_n4_10mhz.hpdual', 'elliptic_lp_3zeros.lpdual', 'elliptic_hp_4zeros.hpdual',
                   'nbp_matched_bw2_1000mhz.ard', 'bandpass_bw3_100mhz_bw10.ard']) {
    fs.copyFileSync(path.join(fixtures, 'convert', f), path.join(dir, f));
    out.push(f);
  }
  fs.writeFileSync(path.join(dir, 'fitted.ckt'),
    '! Touchstone .CKT file by Trovex\r\n!  Type: LPF  Fo:  14  Ripple: 0.000\r\nCKT\r\n' +
    '   CAP  1  0  C=180.000\r\n   CAP  1  0  C=22.000\r\n   IND  1  2  L=560.000\r\n   IND  2  5  L=150.000\r\n' +
    '   IND  5  3  L=68.000\r\n   CAP  3  0  C=330.000\r\n   CAP  3  0  C=15.000\r\n   CAP  3  0  C=4.700\r\n' +
    '   IND  3  4  L=680.000\r\n   CAP  4  0  C=180.000\r\n   CAP  4  0  C=22.000\r\n   DEF2P  1  4   FIL\r\n');
  out.push('fitted.ckt');
  return out;
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trovex-sheet-'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trovex-chromium-'));
  const exe = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: exe,
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    const files = networks(dir);
    for (const file of files) {
      const variants = [[], ['--values', 'E12']];
      if (file === 'lp7.ckt' || file === 'bp15.ckt')
        variants.push(['--values', 'E24', '--band', '0:13', '--at', '28', '--at', '40', '--source', '75']);
      if (['lp3.ckt', 'lp7.ckt', 'hp5.ckt', 'bp4.ckt', 'ell_lp3.ckt', 'lp15.ckt'].includes(file)) {
        variants.push(['--fit', '--values', 'E12']);
        variants.push(['--values', 'E12', '--coil', 'toroid:T37-2', '--q-l', '150']);
        variants.push(['--fit', '--values', 'E12', '--coil', 'toroid:T37-2', '--as-wound']);
        const band = file === 'bp4.ckt' ? '13:15' : file === 'hp5.ckt' ? '7:40' : '0:10';
        variants.push(['--values', 'E12', '--tolerance', '5%', '--runs', '200', '--require', 'rl>=10@band',
                       '--band', band]);
      }
      for (const extra of variants) {
        const name = file.replace(/\W/g, '_') + '_' + variants.indexOf(extra);
        await one_sheet(browser, dir, file, name, extra);
      }
    }
    not_a_ladder(dir);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}

async function one_sheet(browser, dir, file, name, extra) {
  const html = path.join(dir, name + '.html');
  const svg = path.join(dir, name + '.svg');
  const r = run(['check', ...extra, '--sheet', html, '--schematic', svg, file], dir);
  check(r.status === 0, name + ': trovex check status ' + r.status + ' ' + r.stderr);
  if (r.status !== 0) return;
  const netlist = statements(fs.readFileSync(path.join(dir, file), 'latin1'));
  const elements = netlist.length;

  // The same inputs and SOURCE_DATE_EPOCH: the same bytes.
  const again = run(['check', ...extra, '--sheet', html + '2', '--schematic', svg + '2', file], dir);
  check(again.status === 0 && fs.readFileSync(html).equals(fs.readFileSync(html + '2')) &&
        fs.readFileSync(svg).equals(fs.readFileSync(svg + '2')), name + ': a second run gives other bytes');

  const page = await browser.newPage();
  const url = 'file://' + html;
  const requests = [];
  const errors = [];
  page.on('request', (q) => requests.push(q.url()));
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setViewportSize({ width: 1000, height: 800 });
  await page.goto(url);
  check(errors.length === 0, name + ': console: ' + errors.join('; '));
  check(requests.length === 1 && requests[0] === url, name + ': requests ' + requests.join(', '));
  check(await page.evaluate(() => document.scripts.length === 0 && !document.querySelector('[src],link,iframe,object')),
        name + ': the page holds a script or a reference');

  const seen = await page.evaluate(() => {
    const svg = document.querySelector('svg.schematic');
    const vb = svg.viewBox.baseVal;
    const groups = [...svg.querySelectorAll('g.part')].map((g) => ({
      ref: g.dataset.ref, n1: +g.dataset.n1, n2: +g.dataset.n2, kind: g.dataset.kind,
      labels: [...g.querySelectorAll('text.label')].map((t) => t.textContent),
    }));
    const boxes = [...svg.querySelectorAll('text.label')].map((t) => {
      const b = t.getBBox();
      return { text: t.textContent, x: b.x, y: b.y, w: b.width, h: b.height };
    });
    const parts = [...document.querySelectorAll('section.parts tr')].slice(1).map((tr) =>
      [...tr.querySelectorAll('td')].map((td) => td.textContent));
    const head = [...document.querySelectorAll('section.parts th')].map((th) => th.textContent);
    const traces = [...document.querySelectorAll('svg.response polyline.trace')].map((p) =>
      [p.getAttribute('stroke'), p.getAttribute('stroke-dasharray') || '']);
    return { vb: { x: vb.x, y: vb.y, w: vb.width, h: vb.height }, groups, boxes, parts, head, traces };
  });

  // One group per statement, on the statement's nodes, in its order.
  check(seen.groups.length === elements, name + ': ' + seen.groups.length + ' part groups for ' + elements + ' statements');
  const same = netlist.every((s, i) => seen.groups[i] && seen.groups[i].kind === s[0] &&
                                       seen.groups[i].n1 === s[1] && seen.groups[i].n2 === s[2]);
  check(same, name + ': the groups\' nodes are not the netlist\'s');

  // Every designator of the parts list is drawn with the value the list
  // gives it (the part's value when there is one).
  const col = (h) => seen.head.indexOf(h);
  const shown = col('Value') >= 0 ? col('Value') : col('Exact value');
  const drawn = new Map();
  const windings = new Map();
  for (const g of seen.groups) {
    let last = '';
    for (const l of g.labels) {
      const ref = l.split(' ')[0];
      if (/^[CL]\d+[ab]?$/.test(ref)) {
        drawn.set(ref, l.slice(l.indexOf(' ') + 1));
        last = ref;
      } else {
        windings.set(last, l); // "15 t T37-2" under its coil
      }
    }
  }
  const refs = seen.parts.map((p) => p[0]);
  check(new Set(refs).size === refs.length && refs.length === drawn.size, name + ': designators differ');
  for (const p of seen.parts) {
    const label = drawn.get(p[0]);
    const a = parseFloat(label), b = parseFloat(p[shown]);
    const unit = (s) => s.replace(/^[-0-9.e+]+\s*/, '');
    check(label !== undefined && Math.abs(a - b) <= 5e-4 * Math.abs(b) + 1e-9 && unit(label) === unit(p[shown]),
          name + ': ' + p[0] + ' drawn as ' + label + ', listed as ' + p[shown]);
    if (col('Winding') >= 0 && p[col('Winding')]) {
      const w = /^(\d+) turns .* on (\S+)$/.exec(p[col('Winding')]);
      check(w && windings.get(p[0]) === w[1] + ' t ' + w[2],
            name + ': ' + p[0] + ' wound ' + p[col('Winding')] + ', drawn ' + windings.get(p[0]));
    }
  }

  // No two labels overlap, and none leaves the drawing.
  const b = seen.boxes;
  for (let i = 0; i < b.length; i++) {
    check(b[i].x >= seen.vb.x && b[i].y >= seen.vb.y && b[i].x + b[i].w <= seen.vb.x + seen.vb.w &&
          b[i].y + b[i].h <= seen.vb.y + seen.vb.h, name + ': label ' + b[i].text + ' leaves the drawing');
    for (let j = i + 1; j < b.length; j++) {
      const apart = b[i].x + b[i].w <= b[j].x || b[j].x + b[j].w <= b[i].x ||
                    b[i].y + b[i].h <= b[j].y || b[j].y + b[j].h <= b[i].y;
      if (!apart) check(false, name + ': labels ' + b[i].text + ' and ' + b[j].text + ' overlap');
    }
  }

  // The traces: each its own dash pattern, colours 0.2 apart in luminance.
  if (extra.includes('--tolerance'))
    check(await page.evaluate(() => document.querySelectorAll('svg.response polygon.spread').length === 1 &&
                                    /yield/.test(document.body.textContent)),
          name + ': no spread or yield on the sheet');
  const dashes = new Set(seen.traces.map((t) => t[1]));
  check(dashes.size === seen.traces.length && seen.traces.length >= 2, name + ': dash patterns repeat');
  for (let i = 0; i < seen.traces.length; i++)
    for (let j = i + 1; j < seen.traces.length; j++)
      check(Math.abs(relative_luminance(seen.traces[i][0]) - relative_luminance(seen.traces[j][0])) >= 0.2,
            name + ': traces ' + i + ' and ' + j + ' differ too little in luminance');

  // A phone: the page itself does not scroll sideways.
  await page.setViewportSize({ width: 390, height: 844 });
  const wide = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
  check(wide[0] <= wide[1], name + ': at 390 px the page is ' + wide[0] + ' px wide');

  // Printed: one page up to 7 elements, two up to 15; neither drawing nor
  // any row is cut.
  for (const format of ['A4', 'Letter']) {
    const pdf = path.join(dir, name + '.' + format + '.pdf');
    // The margins a browser prints with by default.
    const m = '0.4in';
    await page.pdf({ path: pdf, format, margin: { top: m, bottom: m, left: m, right: m } });
    const pages = +/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf]).toString())[1];
    const most = elements <= 7 ? 1 : 2;
    check(pages <= most, name + ': ' + pages + ' pages on ' + format + ' for ' + elements + ' statements');
    const text = [];
    for (let k = 1; k <= pages; k++)
      text.push(execFileSync('pdftotext', ['-f', String(k), '-l', String(k), '-layout', pdf, '-']).toString());
    const page_of = (s) => text.findIndex((t) => t.includes(s));
    // The parts list may go on over a page, a row never.
    const lines = text.flatMap((t) => t.split('\n'));
    for (const p of seen.parts)
      check(lines.some((l) => l.includes(p[0] + ' ') && l.includes(p[col('Exact value')])),
            name + ': the row of ' + p[0] + ' is cut across pages on ' + format);
    const sch = page_of('Schematic');
    check(text[sch].includes('Rs ') && text[sch].includes('RL ') &&
          seen.boxes.every((x) => text[sch].includes(x.text.split(' ')[0])),
          name + ': the schematic is cut across pages on ' + format);
    const resp = page_of('Response');
    check(text[resp].includes('Worst return loss') && text[resp].includes('MHz (logarithmic)'),
          name + ': the response is cut across pages on ' + format);
  }
  await page.close();

  // The schematic alone: rsvg-convert draws something in every part's box.
  const png = svg + '.png';
  execFileSync('rsvg-convert', ['-b', 'white', '-o', png, svg]);
  const img = read_png(png);
  const spage = await browser.newPage();
  await spage.goto('file://' + svg);
  const parts = await spage.evaluate(() => {
    const s = document.querySelector('svg');
    return { vbw: s.viewBox.baseVal.width,
             boxes: [...s.querySelectorAll('g.part')].map((g) => { const b = g.getBBox(); return [g.dataset.ref, b.x, b.y, b.width, b.height]; }) };
  });
  await spage.close();
  const scale = img.width / parts.vbw;
  check(parts.boxes.length === elements, name + ': the SVG file has ' + parts.boxes.length + ' part groups');
  for (const [ref, x, y, w, h] of parts.boxes) {
    let dark = 0;
    for (let py = Math.floor(y * scale); py < Math.ceil((y + h) * scale) && py < img.height; py++)
      for (let px = Math.floor(x * scale); px < Math.ceil((x + w) * scale) && px < img.width; px++)
        if (img.lum[py * img.width + px] < 100) dark++;
    check(dark >= 20, name + ': ' + ref + ' has ' + dark + ' dark pixels in its box');
  }
  // Its connectivity read back from the file's text.
  const text = fs.readFileSync(svg, 'utf8');
  const back = [...text.matchAll(/<g class="part" data-ref="[^"]*" data-n1="(\d+)" data-n2="(\d+)" data-kind="(\w+)"/g)]
    .map((m) => [m[3], +m[1], +m[2]]);
  check(JSON.stringify(back) === JSON.stringify(netlist), name + ': the SVG file\'s connectivity differs');
}

// A bridge: the summary, one line, status 2 and no file at all.
function not_a_ladder(dir) {
  fs.writeFileSync(path.join(dir, 'bridge.ckt'),
    'CKT\n  CAP  1  3  C=10\n  CAP  3  2  C=10\n  IND  1  2  L=100\n  IND  3  0  L=50\n  DEF2P  1  2   FIL\n');
  const r = run(['check', '--sheet', 'b.html', '--schematic', 'b.svg', '--s2p', 'b.s2p', '--svg', 'p.svg', 'bridge.ckt'], dir);
  check(r.status === 2 && r.stderr === 'trovex check: not a ladder: no schematic\n' && r.stdout.includes('Largest |S21|'),
        'bridge: status ' + r.status + ', ' + r.stderr);
  check(!['b.html', 'b.svg', 'b.s2p', 'p.svg'].some((f) => fs.existsSync(path.join(dir, f))), 'bridge: a file was written');
}

main().catch((e) => {
  console.log('FAILED: ' + (e && e.stack ? e.stack : e));
  console.log(passed + ' passed, ' + (failed + 1) + ' failed');
  process.exit(1);
});
