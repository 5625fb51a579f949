// The page driven in headless chromium through its debugging pipe, as a person uses
// it: a data file of the native program read into the form, a run computed from the
// form, the link it writes, and the files it hands out (the data file byte for byte,
// the CSV as the command line's).
//     node page_interaction_in_chromium.js PAGE_FOLDER TOLV SCRATCH
'use strict';
const fs = require('fs');
const path = require('path');
const {spawn} = require('child_process');
const {runNative, need, Checks, freshFolder, csvDifference} = require('./web_support');

const [pageFolder, tolv, scratch] = process.argv.slice(2);

// The browser and the messages of its debugging protocol: JSON, each ended by a NUL.
class Browser {
    constructor(url) {
        const flags = ['--headless', '--disable-gpu', '--disable-background-networking',
                       '--disable-component-update', '--disable-sync', '--no-first-run',
                       '--user-data-dir=' + path.join(scratch, 'profile'), '--remote-debugging-pipe'];
        if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
        // Its own temporary files go into the scratch folder too.
        this.process = spawn('chromium', flags.concat([url]),
                             {stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'], env: {...process.env, TMPDIR: scratch}});
        this.waiting = new Map();
        this.next = 1;
        let pending = '';
        this.process.stdio[4].on('data', (chunk) => {
            pending += chunk.toString();
            let end;
            while ((end = pending.indexOf('\0')) >= 0) {
                const message = JSON.parse(pending.slice(0, end));
                pending = pending.slice(end + 1);
                const answer = this.waiting.get(message.id);
                if (answer) {
                    this.waiting.delete(message.id);
                    answer(message);
                }
            }
        });
    }
    send(method, params = {}, sessionId) {
        const id = this.next++;
        const message = {id, method, params};
        if (sessionId) message.sessionId = sessionId;
        this.process.stdio[3].write(JSON.stringify(message) + '\0');
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error(`${method}: no answer`)), 60000);
            this.waiting.set(id, (m) => { clearTimeout(timer); m.error ? reject(new Error(m.error.message)) : resolve(m.result); });
        });
    }
    async attach() {
        for (let i = 0; i < 100; ++i) {
            const {targetInfos} = await this.send('Target.getTargets');
            const target = targetInfos.find((t) => t.type === 'page');
            if (target) {
                this.session = (await this.send('Target.attachToTarget', {targetId: target.targetId, flatten: true})).sessionId;
                return;
            }
            await new Promise((r) => setTimeout(r, 100));
        }
        throw new Error('no page in the browser');
    }
    // The value of an expression in the page (a promise is waited for).
    async evaluate(expression) {
        const r = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true}, this.session);
        if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
        return r.result.value;
    }
    async until(expression) {
        for (let i = 0; i < 300; ++i) {
            if (await this.evaluate(expression).catch(() => false)) return true;
            await new Promise((r) => setTimeout(r, 100));
        }
        return false;
    }
    close() {
        this.process.kill();
    }
}

async function main() {
    need('chromium');
    freshFolder(scratch);
    const checks = new Checks();
    const dataFile = path.join(scratch, 'native.dat');
    const set = ['--circuit=zero', '--shape=saw', '--set=Lp=0.0046', '--set=Ucm=-5.5', '--set=Ktr=2.1'];
    checks.expect(runNative(tolv, ['save', dataFile].concat(set)).exit === 0, 'the native data file was not written');

    const browser = new Browser('file://' + path.resolve(pageFolder, 'index.html') + '?lang=ru');
    try {
        await browser.attach();
        checks.expect(await browser.until('document.body.dataset.ready !== undefined'), 'the page did not become ready');

        // The data file as a dropped file: its values go into the form.
        const bytes = fs.readFileSync(dataFile).toString('base64');
        const form = await browser.evaluate(`(async () => {
            const bytes = Uint8Array.from(atob('${bytes}'), (c) => c.charCodeAt(0));
            await readDataFile(new File([bytes], 'native.dat'));
            const f = document.querySelector('#request').elements;
            return {circuit: f.circuit.value, shape: f.shape.value, Lp: f['set.Lp'].value,
                    Ucm: f['set.Ucm'].value, Ktr: f['set.Ktr'].value, U1: f['set.U1'].value};
        })()`);
        checks.expect(form.circuit === 'zero' && form.shape === 'saw', `circuit and shape read as ${form.circuit}, ${form.shape}`);
        checks.expect(form.Lp === '0.0046' && form.Ucm === '-5.5' && form.Ktr === '2.1' && form.U1 === '220',
                      `value texts read as ${JSON.stringify(form)}`);

        // A run chosen in the form and computed by its button.
        const run = await browser.evaluate(`(() => {
            const f = document.querySelector('#request').elements;
            f.run.value = 'out'; f.run.dispatchEvent(new Event('change'));
            f.given.value = 'angle'; f.values.value = '20, 45'; f.points.value = '9';
            document.querySelector('#compute').click();
            return {table: document.querySelector('#tables').textContent, hash: location.hash,
                    link: document.querySelector('#permalink').href, message: document.querySelector('#message').textContent};
        })()`);
        const given = ['--given=angle', '--values=20,45', '--points=9'];
        const native = runNative(tolv, ['out', '--data=' + dataFile].concat(given, ['--format=table']));
        checks.expect(run.table === native.out, `the table of the run differs from the command line's:\n${run.table.slice(0, 400)}`);
        const request = JSON.parse(decodeURIComponent(run.hash.slice(1)));
        checks.expect(request.run === 'out' && request.circuit === 'zero' && request.set?.Lp !== undefined &&
                      request.values?.join() === '20,45', `the fragment holds ${run.hash}`);
        checks.expect(run.link.endsWith(run.hash), `the link ${run.link} is not the address`);

        // The files it hands out.
        const saved = await browser.evaluate(`(() => {
            const files = {};
            save = (name, type, content) => {
                files[name] = typeof content === 'string' ? content : btoa(String.fromCharCode(...content));
            };
            for (const kind of ['dat', 'csv', 'json', 'svg']) download(kind);
            return files;
        })()`);
        // The command line's data file of the same value texts.
        const nativeSaved = path.join(scratch, 'native-again.dat');
        const sets = Object.entries(request.set).map(([s, v]) => `--set=${s}=${v}`);
        runNative(tolv, ['save', nativeSaved, '--circuit=zero', '--shape=saw'].concat(sets));
        checks.expect(saved['tolv-out.dat'] === fs.readFileSync(nativeSaved).toString('base64'),
                      'the data file the page hands out is not the native one');
        const csv = runNative(tolv, ['out', '--data=' + dataFile].concat(given, ['--format=csv'])).out;
        const stats = {differing: 0, largest: 0};
        checks.expect(saved['tolv-out.csv'] !== undefined && csvDifference(saved['tolv-out.csv'], csv, stats) === '',
                      'the CSV the page hands out is not the command line\'s');
        checks.expect(JSON.parse(saved['tolv-out.json'] ?? '{}').run === 'out', 'no JSON of the run');
        checks.expect((saved['tolv-out.svg'] ?? '').includes('<svg'), 'no SVG of the run');

        // A file that is not a data file: the command line's refusal.
        const refusedFile = await browser.evaluate(`(async () => {
            await readDataFile(new File([new TextEncoder().encode('not a data file')], 'x.dat'));
            return document.querySelector('#message').textContent;
        })()`);
        const notData = path.join(scratch, 'not-data.dat');
        fs.writeFileSync(notData, 'not a data file');
        const nativeRefusal = runNative(tolv, ['factors', '--data=' + notData]).err.trim();
        checks.expect(refusedFile === nativeRefusal.replace(notData, '/work/upload.dat'),
                      `a file that is not a data file gives "${refusedFile}", natively "${nativeRefusal}"`);

        // A value out of its range, typed into the form.
        const refusal = await browser.evaluate(`(() => {
            const f = document.querySelector('#request').elements;
            f['set.Ktr'].value = '12';
            document.querySelector('#compute').click();
            return f['set.Ktr'].nextElementSibling.textContent;
        })()`);
        checks.expect(refusal === 'Недопустимое значение !!! Значение должно быть между 0 и 9.9999 !',
                      `the refusal of Ktr = 12 reads "${refusal}"`);
    } finally {
        browser.close();
    }
    checks.finish();
}

main().catch((e) => { console.error(e); process.exit(1); });
