// The page: a form for one batch request, computed by the WebAssembly module (tolv.js)
// with the code of the command line, and its tables, grid, graph and files. The
// request is kept in the address's fragment, so that a link reproduces the run.
'use strict';

const TEXTS = {
    ru: {
        subtitle: 'Характеристики трёхфазного тиристорного преобразователя, питающего двигатель постоянного тока. Всё считается в браузере тем же кодом, что и программа tolv.',
        language: 'Язык',
        circuitAndShape: 'Схема и опорное напряжение',
        zero: 'нулевая', bridge: 'мостовая', cos: 'косинусоидальное', saw: 'пилообразное',
        parameters: 'Исходные данные',
        drop: 'Файл данных: перетащите сюда или выберите',
        symbol: 'Обозн.', meaning: 'Параметр', unit: 'Ед.', range: 'Диапазон', default: 'Исх.', value: 'Значение',
        run: 'Расчёт', runKind: 'Что считать',
        runOut: 'внешние и ограничительная характеристики', runEnergy: 'энергетические характеристики',
        runRegul: 'регулировочные характеристики', runFactors: 'коэффициенты схемы',
        mode: 'Режим', mode0: 'КПД при 1…5 значениях', mode1: 'КПД, cos φ, ν, χ и G при одном значении',
        mode2: 'то же по углу управления при одном токе',
        given: 'Заданы', givenVoltage: 'напряжения нагрузки', givenAngle: 'углы управления',
        values: 'Значения (пусто — предлагаемые)', points: 'Точек на диапазон тока', current: 'Ток, А',
        against: 'По оси', againstAngle: 'угол управления', againstVoltage: 'напряжение управления',
        twoSet: 'двухкомплектный преобразователь',
        compute: 'Рассчитать',
        viewTables: 'Таблицы', viewGrid: 'Сетка', viewGraph: 'График',
        download: 'Скачать:', dataFile: 'файл данных',
        style: 'Вид', styleColour: 'цветной', styleBw: 'чёрно-белый с исходными данными', stylePaper: 'бумажный',
        footer: 'Страница работает без сети; ссылка на неё с запросом после # повторяет расчёт.',
        loading: 'Загрузка…', computing: 'Расчёт…', done: 'Готово.',
        invalidData: 'Преобразователь не работает при этих данных.',
        refused: 'Недопустимое значение !!! Значение должно быть между {min} и {max} !',
        badChar: 'Недопустимый символ !!!',
        noGraph: 'У этого расчёта нет графика.',
        dataRead: 'Файл данных прочитан: {name}.',
        curve: 'Кривая',
        link: 'Ссылка на этот расчёт',
    },
    en: {
        subtitle: 'Characteristics of a three-phase thyristor converter feeding a DC motor. Everything is computed in the browser by the same code as the tolv program.',
        language: 'Language',
        circuitAndShape: 'Circuit and reference voltage',
        zero: 'zero (mid-point)', bridge: 'bridge', cos: 'cosine', saw: 'sawtooth',
        parameters: 'Source data',
        drop: 'Data file: drop it here or choose one',
        symbol: 'Symbol', meaning: 'Parameter', unit: 'Unit', range: 'Range', default: 'Default', value: 'Value',
        run: 'Run', runKind: 'What to compute',
        runOut: 'external and limiting characteristics', runEnergy: 'energy characteristics',
        runRegul: 'regulation characteristics', runFactors: 'circuit factors',
        mode: 'Mode', mode0: 'efficiency for 1 to 5 values', mode1: 'efficiency, cos φ, ν, χ and G for one value',
        mode2: 'the same against the control angle at one current',
        given: 'Given', givenVoltage: 'load voltages', givenAngle: 'control angles',
        values: 'Values (empty: the offered ones)', points: 'Points per current range', current: 'Current, A',
        against: 'Against', againstAngle: 'control angle', againstVoltage: 'control voltage',
        twoSet: 'two-set converter',
        compute: 'Compute',
        viewTables: 'Tables', viewGrid: 'Grid', viewGraph: 'Graph',
        download: 'Download:', dataFile: 'data file',
        style: 'Style', styleColour: 'colour', styleBw: 'black and white with the source data', stylePaper: 'paper',
        footer: 'The page works offline; a link to it with a request after # repeats the run.',
        loading: 'Loading…', computing: 'Computing…', done: 'Done.',
        invalidData: 'The converter does not work with these data.',
        refused: 'Invalid value: it must lie between {min} and {max}.',
        badChar: 'Invalid character.',
        noGraph: 'This run has no graph.',
        dataRead: 'Data file read: {name}.',
        curve: 'Curve',
        link: 'Link to this run',
    },
};

const page = {
    module: null,
    language: 'ru',
    rows: [],          // the parameter table of the module
    paper: false,      // whether the commands take --paper
    result: null,      // the last run: {request, words, batch, tables, svg: {style: text}}
};

const $ = (selector) => document.querySelector(selector);
const text = (key, fill = {}) =>
    (TEXTS[page.language][key] || key).replace(/\{(\w+)\}/g, (_, name) => fill[name] ?? '');

// --- the module's functions ---

function call(name, types, args) {
    return page.module.ccall(name, 'string', types, args);
}
function requestWords(request) {
    return JSON.parse(call('tolv_request_words', ['string'], [JSON.stringify(request)]));
}
function command(words) {
    return JSON.parse(call('tolv_command', ['string'], [JSON.stringify(words)]));
}
function batchLine(request) {
    return JSON.parse(call('tolv_batch_line', ['number', 'string'], [1, JSON.stringify(request)]));
}
// The request's words with the given format and more words after them.
function wordsWith(words, format, more = []) {
    return words.slice(0, -1).concat(['--format=' + format], more);
}

// --- the form ---

function fillParameterTable() {
    const body = $('#parameters tbody');
    body.textContent = '';
    for (const row of page.rows) {
        const tr = document.createElement('tr');
        if (row.kind === 'group') {
            tr.className = 'group';
            const th = document.createElement('th');
            th.colSpan = 6;
            th.textContent = row.name.replace(/─/g, ' ').trim();
            tr.append(th);
        } else if (row.kind === 'parameter') {
            const cells = [row.symbol, row.name.trim(), row.unit.trim(),
                           `${row.min} … ${row.max}`, row.value.trim()];
            const labels = ['symbol', 'meaning', 'unit', 'range', 'default'];
            cells.forEach((value, i) => {
                const td = document.createElement('td');
                td.textContent = value;
                td.dataset.label = text(labels[i]);
                td.className = labels[i];
                tr.append(td);
            });
            const td = document.createElement('td');
            td.className = 'value';
            const input = document.createElement('input');
            input.name = 'set.' + row.symbol;
            input.maxLength = 7;
            input.size = 8;
            input.placeholder = row.value.trim();
            input.inputMode = 'decimal';
            input.setAttribute('aria-label', row.symbol);
            const note = document.createElement('div');
            note.className = 'refusal';
            td.append(input, note);
            tr.append(td);
        } else {
            continue;
        }
        body.append(tr);
    }
}

function formField(name) {
    return $('#request').elements[name];
}

function requestFromForm() {
    const f = $('#request').elements;
    const run = f.run.value;
    const request = {run, circuit: f.circuit.value, shape: f.shape.value};
    const set = {};
    for (const row of page.rows) {
        if (row.kind !== 'parameter') continue;
        const value = f['set.' + row.symbol].value.trim();
        if (value !== '') set[row.symbol] = value;
    }
    if (Object.keys(set).length) request.set = set;
    const mode = run === 'energy' ? f.mode.value : null;
    if (mode !== null) request.mode = mode;
    if (run === 'out' || (run === 'energy' && mode !== '2')) {
        request.given = f.given.value;
        const values = f.values.value.split(/[\s,;]+/).filter((v) => v !== '');
        if (values.length) request.values = values;
        if (f.points.value !== '') request.points = f.points.value;
    }
    if (run === 'regul' || (run === 'energy' && mode === '2')) request.current = f.current.value.trim();
    if (run === 'regul') {
        request.against = f.against.value;
        if (f.two_set.checked) request.two_set = true;
    }
    return request;
}

function formFromRequest(request) {
    const f = $('#request').elements;
    const pick = (name, value) => { if (value !== undefined && value !== null) f[name].value = String(value); };
    pick('run', request.run);
    pick('circuit', request.circuit);
    pick('shape', request.shape);
    pick('mode', request.mode);
    pick('given', request.given);
    f.values.value = Array.isArray(request.values) ? request.values.join(', ') : '';
    f.points.value = request.points ?? '';
    f.current.value = request.current ?? '';
    pick('against', request.against);
    f.two_set.checked = request.two_set === true;
    for (const row of page.rows)
        if (row.kind === 'parameter')
            f['set.' + row.symbol].value = request.set?.[row.symbol] ?? '';
    showFieldsOfRun();
}

// Only the fields the chosen run takes are shown.
function showFieldsOfRun() {
    const f = $('#request').elements;
    const run = f.run.value, mode = f.mode.value;
    const shown = {
        energy: run === 'energy',
        given: run === 'out' || (run === 'energy' && mode !== '2'),
        current: run === 'regul' || (run === 'energy' && mode === '2'),
        regul: run === 'regul',
    };
    for (const label of document.querySelectorAll('[data-for]'))
        label.hidden = !shown[label.dataset.for];
}

// --- messages ---

function say(message, kind = '') {
    const p = $('#message');
    p.textContent = message;
    p.className = kind;
}

function clearRefusals() {
    for (const note of document.querySelectorAll('.refusal')) note.textContent = '';
    for (const input of document.querySelectorAll('input.refused')) input.classList.remove('refused');
}

// A refusal of the command line in the words of the value dialog, beside its field.
function explainRefusal(error) {
    const range = /^(\w+) = (.*): must lie between (\S+) and (\S+)$/.exec(error);
    const character = /^(\w+) = (.*): not a number$/.exec(error);
    const symbol = range?.[1] ?? character?.[1];
    const words = range ? text('refused', {min: range[3], max: range[4]})
                        : character ? text('badChar') : null;
    const input = symbol ? formField('set.' + symbol) : null;
    if (input && words) {
        input.classList.add('refused');
        input.nextElementSibling.textContent = words;
        input.focus();
        return `${symbol}: ${words} (${error})`;
    }
    return error;
}

// --- the run ---

function compute() {
    clearRefusals();
    const request = requestFromForm();
    history.replaceState(null, '', '#' + encodeURIComponent(JSON.stringify(request)));
    $('#permalink').href = location.href;
    const words = requestWords(request);
    if (words.error) {
        say(explainRefusal(words.error), 'error');
        return;
    }
    const batch = batchLine(request);
    if (batch.error) {
        page.result = null;
        $('#results').hidden = true;
        say(explainRefusal(batch.error), 'error');
        return;
    }
    const drawn = request.run !== 'factors' && batch.outcome !== 'invalid';
    const plot = drawn ? ['--plot=/work/graph.svg'].concat(styleWords(selectedStyle())) : [];
    const table = command(wordsWith(words.words, 'table', plot));
    page.result = {request, words: words.words, batch, tables: table.out, svg: {}, drawn};
    if (drawn && table.exit === 0) page.result.svg[selectedStyle()] = readText('/work/graph.svg');
    showResult();
    const warnings = table.err.trim();
    say(batch.outcome === 'invalid' ? text('invalidData') : warnings || text('done'),
        batch.outcome === 'invalid' ? 'error' : '');
}

function styleWords(style) {
    return style === 'bw' ? ['--bw'] : style === 'paper' ? ['--paper'] : [];
}
function selectedStyle() {
    return $('#graph-style').value;
}
function readText(path) {
    return page.module.FS.readFile(path, {encoding: 'utf8'});
}

function graphOf(style) {
    const r = page.result;
    if (!r.drawn) return null;
    if (!(style in r.svg)) {
        const run = command(wordsWith(r.words, 'json', ['--plot=/work/graph.svg'].concat(styleWords(style))));
        r.svg[style] = run.exit === 0 ? readText('/work/graph.svg') : null;
    }
    return r.svg[style];
}

function showResult() {
    const r = page.result;
    $('#results').hidden = false;
    $('#tables').textContent = r.tables;
    showGrid(r.batch);
    showGraph();
    document.querySelector('[data-download="csv"]').hidden = r.request.run === 'factors';
    document.querySelector('[data-download="svg"]').hidden = !r.drawn;
}

function showGraph() {
    const holder = $('#graph');
    holder.textContent = '';
    const svg = page.result && graphOf(selectedStyle());
    if (!svg) {
        holder.textContent = text('noGraph');
        return;
    }
    const parsed = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    parsed.removeAttribute('width');
    parsed.removeAttribute('height');
    holder.append(document.importNode(parsed, true));
}

// A number to read: seven significant digits (the exact one is its cell's title and
// in the CSV and JSON files).
function shortNumber(value) {
    if (typeof value !== 'number') return String(value ?? '');
    return String(Number(value.toPrecision(7)));
}

// The grid: one HTML table a curve, one row a point, the run's own column names.
function showGrid(batch) {
    const holder = $('#view-grid');
    holder.textContent = '';
    const table = (caption, head, rows) => {
        const t = document.createElement('table');
        t.className = 'grid';
        const c = t.createCaption();
        c.textContent = caption;
        const tr = t.createTHead().insertRow();
        for (const h of head) tr.append(Object.assign(document.createElement('th'), {textContent: h}));
        const body = t.createTBody();
        for (const row of rows) {
            const r = body.insertRow();
            for (const cell of row) {
                const td = r.insertCell();
                td.textContent = shortNumber(cell);
                if (typeof cell === 'number' && td.textContent !== String(cell)) td.title = String(cell);
            }
        }
        const wrap = document.createElement('div');
        wrap.className = 'table-wrap';
        wrap.append(t);
        holder.append(wrap);
    };
    if (batch.factors && !batch.curves)
        table(text('runFactors'), ['', ''], Object.entries(batch.factors));
    for (const curve of batch.curves ?? []) {
        const names = Object.keys(curve.points ?? {});
        const rows = [];
        for (let j = 0; j < curve.tmax; ++j)
            rows.push([String(j + 1)].concat(names.map((n) => curve.points[n][j])));
        const values = ['alpha', 'Egr', 'Igr', 'Imint', 'Id', 'U']
            .filter((n) => n in curve).map((n) => `${n} = ${shortNumber(curve[n])}`).join(', ');
        table(`${text('curve')} ${curve.k}${curve.caption ? ': ' + curve.caption.trim() : ''}` +
              (values ? ` (${values})` : ''), ['№'].concat(names), rows);
    }
}

// --- files ---

function save(name, type, content) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([content], {type}));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// The parameter set alone as the words of a command.
function parameterWords(request) {
    const words = requestWords({run: 'factors', circuit: request.circuit, shape: request.shape,
                                set: request.set ?? {}});
    return words.words ? words.words.slice(1, -1) : [];
}

function download(kind) {
    const r = page.result;
    if (!r) return;
    const base = 'tolv-' + r.request.run;
    if (kind === 'dat') {
        const run = command(['save', '/work/data.dat'].concat(parameterWords(r.request)));
        if (run.exit !== 0) return say(run.err, 'error');
        save(base + '.dat', 'application/octet-stream', page.module.FS.readFile('/work/data.dat'));
    } else if (kind === 'csv' || kind === 'json') {
        const run = command(wordsWith(r.words, kind));
        save(base + '.' + kind, kind === 'csv' ? 'text/csv' : 'application/json', run.out);
    } else if (kind === 'svg') {
        const svg = graphOf(selectedStyle());
        if (svg) save(base + '.svg', 'image/svg+xml', svg);
    }
}

// A data file dropped or chosen: read by the module, its value texts put into the form.
async function readDataFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const path = '/work/upload.dat';
    page.module.FS.writeFile(path, bytes);
    const data = JSON.parse(call('tolv_data_file', ['string'], [path]));
    if (data.error) return say(data.error, 'error');
    const f = $('#request').elements;
    f.circuit.value = data.circuit;
    f.shape.value = data.shape;
    for (const [symbol, value] of Object.entries(data.set))
        if (f['set.' + symbol]) f['set.' + symbol].value = value;
    say(text('dataRead', {name: file.name}));
}

// --- language ---

function applyLanguage(language) {
    page.language = TEXTS[language] ? language : 'ru';
    document.documentElement.lang = page.language;
    $('#language').value = page.language;
    for (const el of document.querySelectorAll('[data-text]')) el.textContent = text(el.dataset.text);
    for (const td of document.querySelectorAll('#parameters td[data-label]'))
        td.dataset.label = text(td.className);
    if (page.module) page.module.ccall('tolv_setenv', 'number', ['string', 'string'], ['TOLV_LANG', page.language]);
    try { localStorage.setItem('tolv-language', page.language); } catch (e) { /* a file page may have none */ }
}

// --- start ---

function requestOfFragment() {
    if (location.hash.length < 2) return null;
    try {
        const request = JSON.parse(decodeURIComponent(location.hash.slice(1)));
        return request && typeof request === 'object' ? request : null;
    } catch (e) {
        return null;
    }
}

async function start() {
    let stored = null;
    try { stored = localStorage.getItem('tolv-language'); } catch (e) { /* none */ }
    const asked = new URLSearchParams(location.search).get('lang');
    applyLanguage(asked || stored || ((navigator.language || 'ru').startsWith('ru') ? 'ru' : 'en'));
    say(text('loading'));
    page.module = await createTolv();
    page.module.FS.mkdirTree('/work');
    applyLanguage(page.language);
    page.rows = JSON.parse(call('tolv_parameters', [], []));
    page.paper = command(['out', '--help']).out.includes('--paper');
    if (!page.paper) document.querySelector('#graph-style option[value="paper"]').remove();
    fillParameterTable();
    applyLanguage(page.language);

    const form = $('#request');
    form.addEventListener('submit', (e) => { e.preventDefault(); compute(); });
    form.elements.run.addEventListener('change', showFieldsOfRun);
    form.elements.mode.addEventListener('change', showFieldsOfRun);
    $('#language').addEventListener('change', (e) => {
        applyLanguage(e.target.value);
        if (page.result) compute();
    });
    $('#graph-style').addEventListener('change', showGraph);
    for (const b of document.querySelectorAll('[data-view]'))
        b.addEventListener('click', () => {
            for (const other of document.querySelectorAll('[data-view]')) {
                other.classList.toggle('on', other === b);
                $('#view-' + other.dataset.view).hidden = other !== b;
            }
        });
    for (const b of document.querySelectorAll('[data-download]'))
        b.addEventListener('click', () => download(b.dataset.download));
    const drop = $('#drop');
    drop.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', (e) => {
        e.preventDefault();
        drop.classList.remove('over');
        if (e.dataTransfer.files.length) readDataFile(e.dataTransfer.files[0]);
    });
    $('#data-file').addEventListener('change', (e) => {
        if (e.target.files.length) readDataFile(e.target.files[0]);
    });
    window.addEventListener('hashchange', () => {
        const request = requestOfFragment();
        if (request) { formFromRequest(request); compute(); }
    });

    // ?view=grid or ?view=graph opens that view first.
    const view = new URLSearchParams(location.search).get('view');
    const tab = view && document.querySelector(`[data-view="${CSS.escape(view)}"]`);
    if (tab) tab.click();

    const request = requestOfFragment();
    if (request) formFromRequest(request);
    showFieldsOfRun();
    $('#compute').disabled = false;
    say('');
    if (request) compute();
    // When the page became usable, in milliseconds from its start.
    document.body.dataset.ready = String(Math.round(performance.now()));
    console.info(`tolv page ready ${document.body.dataset.ready} ms`);
}

start().catch((e) => {
    // A browser without WebAssembly (or its exceptions) cannot run the module.
    say(String(e && e.message ? e.message : e), 'error');
});
