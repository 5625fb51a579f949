// What the browser-page tests share: the module's functions, the native program, and
// pictures compared by their pixels once rsvg-convert has drawn them.
'use strict';
const {spawnSync} = require('child_process');
const fs = require('fs');
const path = require('path');

// Loads the module (tolv.js) under node; resolves to its functions.
async function loadModule(file) {
    const createTolv = require(path.resolve(file));
    const m = await createTolv();
    const call = (name, types, args) => m.ccall(name, 'string', types, args);
    return {
        module: m,
        batchLine: (line, request) => call('tolv_batch_line', ['number', 'string'], [line, request]),
        requestWords: (request) => JSON.parse(call('tolv_request_words', ['string'], [request])),
        command: (words) => JSON.parse(call('tolv_command', ['string'], [JSON.stringify(words)])),
        readText: (file) => m.FS.readFile(file, {encoding: 'utf8'}),
        setenv: (name, value) => m.ccall('tolv_setenv', 'number', ['string', 'string'], [name, value]),
    };
}

// The native program's output, messages and exit code for the same words.
function runNative(tolv, words, input, environment = {}) {
    const r = spawnSync(tolv, words, {input: input ?? '', maxBuffer: 1 << 28,
                                      env: {...process.env, ...environment}});
    return {exit: r.status, out: r.stdout.toString(), err: r.stderr.toString()};
}

// The request's words with another format and more words after them.
function wordsWith(words, format, more = []) {
    return words.slice(0, -1).concat(['--format=' + format], more);
}

// The share of pixels that differ by more than the smoothing of an edge between the
// two SVG pictures drawn `width` pixels wide, or 1 when either cannot be drawn or the
// first is blank.
function svgDifference(folder, name, svgA, svgB, width = 1280) {
    const files = ['a', 'b'].map((k) => path.join(folder, `${name}-${k}`));
    [svgA, svgB].forEach((svg, i) => fs.writeFileSync(files[i] + '.svg', svg));
    for (const f of files) {
        const r = spawnSync('rsvg-convert', ['-w', String(width), '-b', 'white', '-o', f + '.png', f + '.svg']);
        if (r.status !== 0) return 1;
    }
    // A picture with next to no contrast shows nothing to compare.
    const spread = spawnSync('identify', ['-format', '%[fx:standard_deviation]', files[0] + '.png']);
    if (!(Number.parseFloat(spread.stdout.toString()) > 0.02)) return 1;
    const r = spawnSync('compare', ['-metric', 'AE', '-fuzz', '40%', files[0] + '.png', files[1] + '.png', 'null:']);
    const differing = Number.parseFloat(r.stderr.toString());
    if (!Number.isFinite(differing)) return 1;
    return differing / (width * width * 3 / 4);
}

// The native build and the module have different C math libraries, whose sin, cos,
// atan and exp differ in the last bit for some arguments: numbers printed with all
// their digits (JSON, CSV) may differ there, and searches may carry that a little
// further. Everything else must be the same: the structure, every text, every
// number within this relative distance.
const kRelative = 1e-8;

function closeNumbers(a, b) {
    return a === b || Math.abs(a - b) <= kRelative * Math.max(Math.abs(a), Math.abs(b));
}

// Where two parsed JSON values differ beyond that ('' when they do not); `stats`
// counts the numbers that are not identical and the largest relative distance.
function jsonDifference(a, b, stats, at = '') {
    if (typeof a === 'number' && typeof b === 'number') {
        if (a !== b) {
            ++stats.differing;
            stats.largest = Math.max(stats.largest, Math.abs(a - b) / Math.max(Math.abs(a), Math.abs(b)));
        }
        return closeNumbers(a, b) ? '' : `${at}: ${a} / ${b}`;
    }
    if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null))
        return `${at}: ${JSON.stringify(a)} / ${JSON.stringify(b)}`;
    if (Array.isArray(a)) {
        if (a.length !== b.length) return `${at}: ${a.length} items / ${b.length}`;
        for (let i = 0; i < a.length; ++i) {
            const d = jsonDifference(a[i], b[i], stats, `${at}[${i}]`);
            if (d) return d;
        }
        return '';
    }
    if (a && typeof a === 'object') {
        const ka = Object.keys(a), kb = Object.keys(b);
        if (ka.join() !== kb.join()) return `${at}: fields ${ka} / ${kb}`;
        for (const k of ka) {
            const d = jsonDifference(a[k], b[k], stats, `${at}.${k}`);
            if (d) return d;
        }
        return '';
    }
    return a === b ? '' : `${at}: ${JSON.stringify(a)} / ${JSON.stringify(b)}`;
}

// The same for CSV text: the same lines and fields, numbers as above.
function csvDifference(a, b, stats) {
    const rows = (t) => t.split('\n').map((l) => l.split(','));
    const ra = rows(a), rb = rows(b);
    if (ra.length !== rb.length) return `${ra.length} lines / ${rb.length}`;
    for (let i = 0; i < ra.length; ++i) {
        if (ra[i].length !== rb[i].length) return `line ${i + 1}: ${ra[i].length} fields / ${rb[i].length}`;
        for (let j = 0; j < ra[i].length; ++j) {
            const x = ra[i][j], y = rb[i][j];
            if (x === y) continue;
            const nx = Number(x), ny = Number(y);
            if (x === '' || y === '' || Number.isNaN(nx) || Number.isNaN(ny))
                return `line ${i + 1} field ${j + 1}: ${x} / ${y}`;
            ++stats.differing;
            stats.largest = Math.max(stats.largest, Math.abs(nx - ny) / Math.max(Math.abs(nx), Math.abs(ny)));
            if (!closeNumbers(nx, ny)) return `line ${i + 1} field ${j + 1}: ${x} / ${y}`;
        }
    }
    return '';
}

// Whether a program the test needs is there: a missing one fails under CI, and
// otherwise makes the test report itself skipped (exit code 77).
function need(program) {
    if (spawnSync('sh', ['-c', `command -v ${program}`]).status === 0) return;
    console.error(`${program} is missing`);
    process.exit(process.env.CI ? 1 : 77);
}

// Collects failures; ends the process with their list.
class Checks {
    constructor() { this.failures = []; this.count = 0; }
    expect(ok, what) { ++this.count; if (!ok) this.failures.push(what); }
    finish() {
        for (const f of this.failures.slice(0, 30)) console.error('FAIL: ' + f);
        if (this.failures.length > 30) console.error(`... and ${this.failures.length - 30} more`);
        console.log(`${this.count - this.failures.length} of ${this.count} checks passed`);
        process.exit(this.failures.length ? 1 : 0);
    }
}

function freshFolder(folder) {
    fs.rmSync(folder, {recursive: true, force: true});
    fs.mkdirSync(folder, {recursive: true});
    return folder;
}

module.exports = {loadModule, runNative, wordsWith, svgDifference, need, Checks, freshFolder,
                  jsonDifference, csvDifference};
