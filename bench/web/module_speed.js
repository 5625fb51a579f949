// The module's speed and size against the native program, run by hand after a build:
//     node bench/web/module_speed.js build/web build/tolv build/tools/random_requests
// A run: the 200 seeded random requests, each computed in one process (`tolv batch
// --jobs 1` natively, its start-up taken off; the module's batch function under
// node, once warmed up), five times over; the best of three of each. The page: how long after its start
// headless chromium has it ready with a run from its fragment computed.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {spawnSync} = require('child_process');

const [pageFolder, tolv, randomRequests] = process.argv.slice(2);
const rounds = 5;

function seconds(start) {
    const [s, ns] = process.hrtime(start);
    return s + ns / 1e9;
}

function nativeSeconds(input) {
    let best = Infinity;
    for (let i = 0; i < 3; ++i) {
        const start = process.hrtime();
        spawnSync(tolv, ['batch', '--jobs', '1'], {input, maxBuffer: 1 << 30});
        best = Math.min(best, seconds(start));
    }
    return best;
}

async function main() {
    const moduleFile = path.resolve(pageFolder, 'tolv.js');
    const bytes = fs.readFileSync(moduleFile);
    console.log(`module: ${bytes.length} bytes, ${zlib.gzipSync(bytes, {level: 9}).length} gzip -9`);

    const requests = spawnSync(randomRequests, ['--seed', '32', '200']).stdout.toString().trim().split('\n');
    const all = Array(rounds).fill(requests).flat();
    const startUp = nativeSeconds('');
    const native = nativeSeconds(all.join('\n') + '\n') - startUp;

    let start = process.hrtime();
    const m = await require(moduleFile)();
    console.log(`module start under node: ${(seconds(start) * 1000).toFixed(0)} ms`);
    const run = (line, r) => m.ccall('tolv_batch_line', 'string', ['number', 'string'], [line, r]);
    requests.forEach((r, i) => run(i + 1, r)); // warm-up
    let wasm = Infinity;
    for (let i = 0; i < 3; ++i) {
        start = process.hrtime();
        all.forEach((r, k) => run(k + 1, r));
        wasm = Math.min(wasm, seconds(start));
    }
    const per = (t) => `${(t / all.length * 1000).toFixed(3)} ms`;
    console.log(`a request: native ${per(native)} (start-up ${(startUp * 1000).toFixed(1)} ms taken off), ` +
                `module ${per(wasm)}: ${(wasm / native).toFixed(2)} x`);

    // The page in headless chromium, in real time.
    const request = encodeURIComponent(JSON.stringify(JSON.parse(requests[1])));
    const profile = fs.mkdtempSync(path.join(path.resolve(pageFolder, '..'), 'page-bench-'));
    const flags = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                   '--disable-sync', '--no-first-run', '--user-data-dir=' + profile, '--timeout=5000',
                   '--enable-logging=stderr', '--v=0', '--screenshot=' + path.join(profile, 'page.png')];
    if (process.getuid() === 0) flags.push('--no-sandbox');
    const times = [];
    for (let i = 0; i < 3; ++i) {
        // The page says on its console when it is ready, by its own clock.
        const log = spawnSync('chromium', flags.concat(['file://' + path.resolve(pageFolder, 'index.html') + '#' + request]))
                        .stderr.toString();
        const ready = /tolv page ready (\d+) ms/.exec(log);
        times.push(ready ? Number(ready[1]) : NaN);
    }
    fs.rmSync(profile, {recursive: true, force: true});
    console.log(`page ready with its first run computed: ${times.join(', ')} ms after its start`);
}

main();
