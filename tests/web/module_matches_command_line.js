// The module under node against the native program, for 200 seeded random requests:
// the tables byte for byte as the commands print them, with the same messages and
// exit codes; the batch lines of `tolv batch` and the CSV the same but for the last
// bits of numbers printed with all their digits (see web_support.js: the two C math
// libraries differ there); the graphs the same pictures as the native
// `--plot F.svg` (cairo's), in colour and in black and white.
//     node module_matches_command_line.js TOLV.JS TOLV RANDOM_REQUESTS SCRATCH
'use strict';
const fs = require('fs');
const path = require('path');
const {spawnSync} = require('child_process');
const {loadModule, runNative, wordsWith, svgDifference, need, Checks, freshFolder, jsonDifference,
       csvDifference} = require('./web_support');

const [moduleFile, tolv, randomRequests, scratch] = process.argv.slice(2);

async function main() {
    need('rsvg-convert');
    need('compare');
    freshFolder(scratch);
    const checks = new Checks();
    const requests = spawnSync(randomRequests, ['--seed', '32', '200']).stdout.toString().trim().split('\n');
    checks.expect(requests.length === 200, `200 requests, got ${requests.length}`);
    const native = runNative(tolv, ['batch', '--jobs', '1'], requests.join('\n') + '\n');
    const nativeLines = native.out.trim().split('\n');
    checks.expect(native.exit === 0 && nativeLines.length === requests.length, 'tolv batch answered every request');
    const m = await loadModule(moduleFile);

    let drawnCompared = 0, identicalLines = 0;
    const stats = {differing: 0, largest: 0};
    requests.forEach((request, i) => {
        const line = i + 1;
        const answer = m.batchLine(line, request);
        identicalLines += answer === nativeLines[i];
        const d = jsonDifference(JSON.parse(answer), JSON.parse(nativeLines[i]), stats);
        checks.expect(d === '', `request ${line}: the batch line differs at ${d}: ${request}`);
        const words = m.requestWords(request);
        if (words.error) return;
        for (const format of ['table', 'csv']) {
            if (words.words[0] === 'factors' && format === 'csv') continue;
            const w = wordsWith(words.words, format);
            const mine = m.command(w), theirs = runNative(tolv, w);
            checks.expect(mine.exit === theirs.exit, `request ${line} ${format}: exit ${mine.exit}, native ${theirs.exit}`);
            if (format === 'table')
                checks.expect(mine.out === theirs.out, `request ${line} table: the output differs: ${w.join(' ')}`);
            else
                checks.expect(csvDifference(mine.out, theirs.out, stats) === '',
                              `request ${line} csv: ${csvDifference(mine.out, theirs.out, stats)}: ${w.join(' ')}`);
            checks.expect(mine.err === theirs.err, `request ${line} ${format}: the messages differ: ${mine.err} / ${theirs.err}`);
        }
        // The pictures of the first runs that draw one, both styles.
        if (words.words[0] === 'factors' || drawnCompared >= 8) return;
        if (JSON.parse(nativeLines[i]).outcome === 'invalid' || JSON.parse(nativeLines[i]).error) return;
        ++drawnCompared;
        for (const style of [[], ['--bw']]) {
            const nativeFile = path.join(scratch, `native-${line}.svg`);
            const theirs = runNative(tolv, wordsWith(words.words, 'json', ['--plot=' + nativeFile].concat(style)));
            const mine = m.command(wordsWith(words.words, 'json', ['--plot=/tmp/graph.svg'].concat(style)));
            checks.expect(theirs.exit === 0 && mine.exit === 0, `request ${line}: a picture was not written: ${mine.err} ${theirs.err}`);
            if (theirs.exit !== 0 || mine.exit !== 0) continue;
            const share = svgDifference(scratch, `graph-${line}${style.join('')}`, fs.readFileSync(nativeFile, 'utf8'),
                                        m.readText('/tmp/graph.svg'));
            checks.expect(share < 5e-4, `request ${line} ${style}: ${(share * 100).toFixed(3)} % of the picture differs`);
        }
    });
    // Data files: the module writes the native program's bytes, and reads its files.
    const sets = [[], ['--circuit=zero', '--shape=saw', '--set=Lp=0.0046', '--set=Ucm=-5.5'], ['--set=U1=-380']];
    sets.forEach((set, n) => {
        const nativeFile = path.join(scratch, `data-${n}.dat`);
        const theirs = runNative(tolv, ['save', nativeFile].concat(set));
        const mine = m.command(['save', '/tmp/data.dat'].concat(set));
        checks.expect(theirs.exit === 0 && mine.exit === 0, `data file ${n}: not written: ${mine.err} ${theirs.err}`);
        if (theirs.exit !== 0 || mine.exit !== 0) return;
        const written = Buffer.from(m.module.FS.readFile('/tmp/data.dat'));
        checks.expect(written.equals(fs.readFileSync(nativeFile)), `data file ${n}: other bytes than the native one`);
        m.module.FS.writeFile('/tmp/native.dat', fs.readFileSync(nativeFile));
        const read = m.command(['factors', '--data=/tmp/native.dat', '--format=json']);
        const nativeRead = runNative(tolv, ['factors', '--data=' + nativeFile, '--format=json']);
        const d = read.exit === 0 ? jsonDifference(JSON.parse(read.out), JSON.parse(nativeRead.out), stats) : 'refused';
        checks.expect(d === '', `data file ${n}: read otherwise than natively: ${d} ${read.err}`);
    });
    // The page's language set in the module: the same texts as the native program's in
    // that language, notes on points outside the model among them, and no Cyrillic in
    // English.
    const inBothLanguages = [
        ['energy', '--mode=2', '--current=1400', '--set=Xa=0.05'],
        ['energy', '--mode=2', '--current=1400', '--set=Xa=0.05', '--format=json'],
        ['out', '--given=angle', '--values=30,60'],
        ['regul', '--current=5'],
    ];
    for (const language of ['en', 'ru', 'en']) {
        m.setenv('TOLV_LANG', language);
        for (const w of inBothLanguages) {
            const mine = m.command(w), theirs = runNative(tolv, w, '', {TOLV_LANG: language});
            checks.expect(mine.out === theirs.out && mine.err === theirs.err,
                          `TOLV_LANG=${language} ${w.join(' ')}: the output differs from the native one`);
            checks.expect((language === 'en') !== /[\u0400-\u04FF]/.test(mine.out + mine.err),
                          `TOLV_LANG=${language} ${w.join(' ')}: in the other language: ${mine.out.slice(0, 200)}`);
        }
        const names = JSON.parse(m.module.ccall('tolv_parameters', 'string', [], [])).map((r) => r.name).join(' ');
        checks.expect((language === 'en') !== /[\u0400-\u04FF]/.test(names),
                      `TOLV_LANG=${language}: the parameter names in the other language: ${names.slice(0, 200)}`);
    }
    m.setenv('TOLV_LANG', 'ru');
    checks.expect(drawnCompared === 8, `8 graphs compared, got ${drawnCompared}`);
    console.log(`${identicalLines} of ${requests.length} batch lines identical byte for byte; ` +
                `${stats.differing} numbers not identical, the largest relative distance ${stats.largest.toExponential(2)}`);
    checks.finish();
}

main().catch((e) => { console.error(e); process.exit(1); });
