// The page in Debian's headless chromium, opened from its file with a request in the
// address's fragment: it computes the run on load, and its table text, its inline
// graph and the link it writes must be the command line's (the table byte for byte,
// the graph the same picture as the native `--plot F.svg`). Then screenshots at a
// desktop's and a phone's width in both languages, for a person to look at.
//     node page_in_chromium.js PAGE_FOLDER TOLV SCRATCH
'use strict';
const fs = require('fs');
const path = require('path');
const {spawnSync} = require('child_process');
const {runNative, svgDifference, need, Checks, freshFolder} = require('./web_support');

const [pageFolder, tolv, scratch] = process.argv.slice(2);
const chromium = 'chromium';

// chromium's run of the page; `extra` are the flags of what it makes.
function openPage(url, extra) {
    const flags = ['--headless', '--disable-gpu', '--disable-background-networking',
                   '--disable-component-update', '--disable-sync', '--no-first-run',
                   '--user-data-dir=' + path.join(scratch, 'profile'), '--virtual-time-budget=30000'];
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    // Its own temporary files go into the scratch folder too.
    return spawnSync(chromium, flags.concat(extra, [url]),
                     {maxBuffer: 1 << 28, timeout: 120000, env: {...process.env, TMPDIR: scratch}});
}

// The page's document once it has computed its run. On a loaded machine chromium can
// dump the document before the module has compiled, within its time budget: the page
// is then opened again, up to three times.
function readyDom(url) {
    let dom = '';
    for (let attempt = 0; attempt < 3; ++attempt) {
        dom = openPage(url, ['--dump-dom']).stdout.toString();
        if (/data-ready="\d+"/.test(dom)) break;
    }
    return dom;
}

function unescapeHtml(text) {
    return text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
        .replace(/&#39;/g, "'").replace(/&nbsp;/g, '\u00a0').replace(/&amp;/g, '&');
}

const kRequests = [
    {run: 'out', circuit: 'zero', given: 'angle', values: ['30', '60'], points: 12},
    {run: 'energy', mode: '1', shape: 'saw', given: 'voltage', values: ['150'], set: {Lp: '0.0046'}},
    {run: 'regul', current: '100', against: 'voltage', two_set: true},
];

function main() {
    need(chromium);
    need('rsvg-convert');
    need('compare');
    freshFolder(scratch);
    const checks = new Checks();
    const index = 'file://' + path.resolve(pageFolder, 'index.html');
    // In each of the page's languages, the command line's output in that language.
    for (const [request, n, language] of kRequests.flatMap((r, n) => [[r, n, 'ru'], [r, n, 'en']])) {
        const native = {TOLV_LANG: language};
        const fragment = encodeURIComponent(JSON.stringify(request));
        const dom = readyDom(`${index}?lang=${language}#${fragment}`);
        fs.writeFileSync(path.join(scratch, `page-${n}-${language}.html`), dom);
        checks.expect(/data-ready="\d+"/.test(dom), `request ${n} ${language}: the page did not become ready`);
        // The words of the same request on the command line.
        const words = JSON.parse(runNative(tolv, ['batch'], JSON.stringify(request) + '\n').out);
        checks.expect(!words.error, `request ${n} ${language}: the command line refused it: ${words.error}`);
        const argv = [request.run];
        if (request.mode) argv.push('--mode=' + request.mode);
        for (const k of ['circuit', 'shape', 'given', 'points', 'current', 'against'])
            if (request[k] !== undefined) argv.push(`--${k}=${request[k]}`);
        for (const [s, v] of Object.entries(request.set ?? {})) argv.push(`--set=${s}=${v}`);
        if (request.values) argv.push('--values=' + request.values.join(','));
        if (request.two_set) argv.push('--two-set');

        const table = runNative(tolv, argv.concat(['--format=table']), '', native);
        const pre = /<pre id="tables">([\s\S]*?)<\/pre>/.exec(dom);
        checks.expect(pre !== null, `request ${n} ${language}: no table on the page`);
        if (pre) {
            const shown = unescapeHtml(pre[1]).split('\n'), printed = table.out.split('\n');
            checks.expect(shown.length === printed.length, `request ${n} ${language}: ${shown.length} table lines, the command prints ${printed.length}`);
            const first = shown.findIndex((l, i) => l !== printed[i]);
            checks.expect(first < 0, `request ${n} ${language}: table line ${first + 1} differs:\n  ${shown[first]}\n  ${printed[first]}`);
        }

        const nativeSvg = path.join(scratch, `native-${n}-${language}.svg`);
        runNative(tolv, argv.concat(['--format=json', '--plot=' + nativeSvg]), '', native);
        const inline = /<div id="graph">\s*(<svg[\s\S]*?<\/svg>)/.exec(dom);
        checks.expect(inline !== null, `request ${n} ${language}: no graph on the page`);
        if (inline && fs.existsSync(nativeSvg)) {
            let svg = inline[1];
            if (!/xmlns="http:\/\/www.w3.org\/2000\/svg"/.test(svg.slice(0, 300)))
                svg = svg.replace('<svg', '<svg xmlns="http://www.w3.org/2000/svg"');
            const share = svgDifference(scratch, `graph-${n}-${language}`, fs.readFileSync(nativeSvg, 'utf8'), svg);
            checks.expect(share < 5e-4, `request ${n} ${language}: ${(share * 100).toFixed(3)} % of the graph differs`);
        }

        // The link the page wrote reproduces the request.
        const link = /<a id="permalink" href="([^"]*)"/.exec(dom);
        const fragmentOf = (href) => decodeURIComponent(unescapeHtml(href).split('#')[1] ?? '');
        let linked = null;
        try {
            linked = link ? JSON.parse(fragmentOf(link[1])) : null;
        } catch (e) {
            linked = null;
        }
        checks.expect(linked !== null, `request ${n} ${language}: no link to the run`);
        if (linked) {
            const answer = (r) => runNative(tolv, ['batch'], JSON.stringify(r) + '\n').out;
            checks.expect(answer(linked) === answer(request), `request ${n} ${language}: the link's request ${JSON.stringify(linked)} computes another run`);
        }
    }

    // A refused value is explained beside its field in the dialog's words.
    const refused = readyDom(index + '?lang=ru#' + encodeURIComponent(JSON.stringify(
        {run: 'out', given: 'angle', set: {U1: '1000'}})));
    checks.expect(refused.includes('Недопустимое значение !!! Значение должно быть между -999.99 и 999.99 !'),
                  'the refused U1 is not explained in the words of the value dialog');

    // Screenshots at a desktop's and a phone's width, in both languages.
    const shown = encodeURIComponent(JSON.stringify(kRequests[0]));
    for (const [name, size] of [['desktop', '1280,1800'], ['phone', '390,3000']])
        for (const language of ['ru', 'en']) {
            const view = language === 'ru' ? 'graph' : 'tables';
            const file = path.join(scratch, `screenshot-${name}-${language}-${view}.png`);
            openPage(`${index}?lang=${language}&view=${view}#${shown}`,
                     ['--screenshot=' + file, '--window-size=' + size, '--hide-scrollbars']);
            checks.expect(fs.existsSync(file) && fs.statSync(file).size > 20000, `no screenshot ${file}`);
        }
    checks.finish();
}

main();
