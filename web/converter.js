// The converter page: the pages chosen, dropped or taken from a folder go to the worker one by
// one with the options chosen; each comes back converted (or with the core's reason), is listed
// with its links per book and its doubtful citations, and can be seen and downloaded, all of them
// in one zip with their folders.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const kHtmlName = /\.(x?html?|shtml)$/i;
  const kBiblenet = 'https://www.biblenet.cz/b/{osis}[/{chapter}]';

  // The language: the switch's choice, else the first of the browser's that the page speaks.
  let language = (() => {
    try {
      const chosen = localStorage.getItem('odkaz.language');
      if (chosen in odkazStrings) return chosen;
    } catch { /* no storage for a page from the disk in some browsers */ }
    for (const tag of navigator.languages || [navigator.language || '']) {
      const primary = tag.toLowerCase().split('-')[0];
      if (primary === 'cs' || primary === 'sk') return 'cs';
      if (primary === 'en') return 'en';
    }
    return 'en';
  })();
  const say = (key, values = {}) =>
    odkazStrings[language][key].replace(/\{(\w+)\}/g, (whole, name) => (name in values ? values[name] : whole));

  // The worker, made from the text of odkazWorkerMain; where none starts, the same work here,
  // a page at a time with a pause between them.
  const waiting = new Map();
  let nextId = 1;
  let send = null;
  const answer = (reply) => {
    const resolve = waiting.get(reply.id);
    waiting.delete(reply.id);
    if (resolve) resolve(reply);
  };
  function startHere() {
    const work = odkazWorkerMain(answer);
    send = (job) => setTimeout(() => work(job), 0);
    document.body.dataset.worker = 'no';
  }
  try {
    const source = `'use strict';\nconst work = (${odkazWorkerMain.toString()})((m, t) => postMessage(m, t));\n` +
                   'onmessage = (e) => work(e.data);\n';
    const worker = new Worker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
    const sent = new Map();
    worker.onmessage = (e) => {
      sent.delete(e.data.id);
      answer(e.data);
    };
    worker.onerror = (e) => {
      e.preventDefault();
      worker.terminate();
      const jobs = [...sent.values()];
      startHere();
      for (const job of jobs) send(job);
    };
    send = (job) => {
      sent.set(job.id, job);
      worker.postMessage(job);
    };
    document.body.dataset.worker = 'yes';
  } catch {
    startHere();
  }
  const run = (bytes, options) =>
    new Promise((resolve) => {
      const id = nextId++;
      waiting.set(id, resolve);
      send({id, bytes, options});
    });

  // The options of the form, as the library takes them.
  function options() {
    const target = $('target').value;
    const chosen = {books: $('books').value};
    if (target === 'absolute') {
      chosen.absolute = true;
      if ($('host').value.trim()) chosen.host = $('host').value.trim();
    } else if (target === 'biblenet') {
      chosen.url = kBiblenet;
    } else if (target === 'template') {
      chosen.url = $('template').value.trim();
    }
    return chosen;
  }
  function showTargetFields() {
    $('host-field').hidden = $('target').value !== 'absolute';
    $('template-field').hidden = $('target').value !== 'template';
  }

  // The pages: {path, file} in the order chosen, and what became of each.
  let pages = [];
  let results = [];
  let round = 0;
  let chosenRow = -1;
  let convertedWith = '';

  async function convertAll() {
    const mine = ++round;
    results = [];
    chosenRow = -1;
    $('detail').hidden = true;
    render();
    if (pages.length === 0) return;
    const chosen = options();
    convertedWith = JSON.stringify(chosen);
    const check = await run(new Uint8Array(0), chosen);
    if (mine !== round) return;
    if (check.error) {
      $('status').textContent = say('badOptions', {reason: check.error});
      return;
    }
    $('progress').hidden = false;
    $('progress').max = pages.length;
    for (let i = 0; i < pages.length; ++i) {
      $('progress').value = i;
      $('status').textContent = say('converting', {done: i, total: pages.length});
      let input = null;
      let reply;
      try {
        input = new Uint8Array(await pages[i].file.arrayBuffer());
        reply = await run(input, chosen);
      } catch (e) {
        // The file moved or may not be read any more since it was chosen.
        reply = {error: e.message || String(e)};
      }
      if (mine !== round) return;
      results.push({path: pages[i].path, input, ...reply});
      renderRow(results.length - 1);
    }
    $('progress').value = pages.length;
    render();
  }

  function render() {
    const body = $('results').tBodies[0];
    body.replaceChildren();
    results.forEach((r, i) => renderRow(i));
    $('results').hidden = results.length === 0;
    const done = results.length === pages.length && pages.length > 0;
    $('download-all').disabled = !done || !results.some((r) => !r.error);
    $('clear').disabled = pages.length === 0;
    if (pages.length === 0) $('progress').hidden = true;
    if (done) {
      const links = results.reduce((n, r) => n + (r.citations ? r.citations.length : 0), 0);
      $('status').textContent = say('finished', {converted: results.filter((r) => !r.error).length,
                                                 total: pages.length, links});
    }
    document.body.dataset.state = done ? 'done' : pages.length ? 'working' : 'empty';
    if (chosenRow >= 0) showDetail(chosenRow);
  }

  function renderRow(i) {
    const r = results[i];
    const row = document.createElement('tr');
    const cell = (text, className) => {
      const td = document.createElement('td');
      td.textContent = text;
      if (className) td.className = className;
      row.append(td);
      return td;
    };
    cell(r.path);
    if (r.error) {
      row.className = 'refused';
      cell(say('refused', {reason: r.error}));
      cell('');
      cell('');
      cell('');
    } else {
      cell(say('converted'));
      cell(String(r.citations.length), 'number');
      cell(String(r.citations.filter((c) => c.doubtful).length), 'number');
      const actions = cell('');
      const button = (key, act) => {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = say(key);
        b.dataset.action = key;
        b.addEventListener('click', act);
        actions.append(b, ' ');
      };
      button('show', () => {
        showDetail(i);
        $('detail').scrollIntoView({block: 'start'});
      });
      button('download', () => save(new Blob([r.output], {type: 'text/html'}), r.path.split('/').pop()));
    }
    if (i === chosenRow) row.classList.add('chosen');
    $('results').tBodies[0].append(row);
    $('results').hidden = false;
  }

  function showDetail(i) {
    const r = results[i];
    chosenRow = i;
    [...$('results').tBodies[0].rows].forEach((row, k) => row.classList.toggle('chosen', k === i));
    $('detail').hidden = false;
    $('detail-name').textContent = r.path;
    const books = new Map();
    for (const c of r.citations) {
      const entry = books.get(c.osis) || {count: 0, forms: new Set()};
      entry.count += 1;
      entry.forms.add(c.book);
      books.set(c.osis, entry);
    }
    const booksBox = $('detail-books');
    booksBox.replaceChildren();
    const heading = document.createElement('h3');
    heading.textContent = say('booksOf');
    booksBox.append(heading);
    const list = document.createElement('p');
    list.className = 'books';
    for (const [osis, {count, forms}] of books) {
      const span = document.createElement('span');
      span.dataset.osis = osis;
      span.textContent = `${osis} (${[...forms].join(', ')}): ${count}`;
      list.append(span);
    }
    if (books.size === 0) list.textContent = say('noLinks');
    booksBox.append(list);
    const doubtfulBox = $('detail-doubtful');
    doubtfulBox.replaceChildren();
    const heading2 = document.createElement('h3');
    heading2.textContent = say('doubtfulOf');
    doubtfulBox.append(heading2);
    const doubtful = r.citations.filter((c) => c.doubtful);
    if (doubtful.length === 0) {
      const p = document.createElement('p');
      p.textContent = say('noDoubtful');
      doubtfulBox.append(p);
    } else {
      const ul = document.createElement('ul');
      for (const c of doubtful) {
        const li = document.createElement('li');
        li.textContent = `${c.text} → ${c.href}`;
        ul.append(li);
      }
      doubtfulBox.append(ul);
    }
    // A new frame for each page: Chromium leaves a frame unlaid-out once its section was hidden
    // while the list was converted anew.
    const frame = document.createElement('iframe');
    frame.id = 'preview';
    frame.sandbox = 'allow-scripts';
    frame.title = $('preview').title;
    frame.srcdoc = odkazPreview(r.input, r.citations, r.charset);
    $('preview').replaceWith(frame);
  }

  function save(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  function saveAll() {
    const entries = {};
    for (const r of results) if (!r.error) entries[r.path] = [r.output, {level: 6}];
    const folders = new Set(results.map((r) => r.path.split('/')[0]));
    const first = results[0].path;
    const name = folders.size === 1 && first.includes('/') ? `${first.split('/')[0]}.zip` : 'odkaz.zip';
    save(new Blob([fflate.zipSync(entries)], {type: 'application/zip'}), name);
  }

  // The files of a drop: a folder's pages with their paths, read through its entries.
  async function droppedPages(items) {
    const found = [];
    const readAll = (reader) =>
      new Promise((resolve, reject) => {
        const all = [];
        const next = () => reader.readEntries((batch) => {
          if (batch.length === 0) return resolve(all);
          all.push(...batch);
          next();
        }, reject);
        next();
      });
    const walk = async (entry, inFolder) => {
      if (entry.isDirectory) {
        for (const child of await readAll(entry.createReader())) await walk(child, true);
      } else if (!inFolder || kHtmlName.test(entry.name)) {
        const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
        found.push({path: entry.fullPath.replace(/^\//, ''), file});
      }
    };
    for (const {entry, file} of items) {
      if (entry) await walk(entry, false);
      else if (file) found.push({path: file.name, file});
    }
    return found;
  }

  function choose(list) {
    pages = list.sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
    if (pages.length === 0) {
      render();
      $('status').textContent = say('nothing');
      return;
    }
    convertAll();
  }

  function applyLanguage() {
    document.documentElement.lang = language;
    for (const element of document.querySelectorAll('[data-text]')) element.textContent = say(element.dataset.text);
    $('language').textContent = say('language');
    $('language').lang = language === 'cs' ? 'en' : 'cs';
    render();
  }

  $('language').addEventListener('click', () => {
    language = language === 'cs' ? 'en' : 'cs';
    try {
      localStorage.setItem('odkaz.language', language);
    } catch { /* the choice lasts for this visit only */ }
    applyLanguage();
  });
  $('pages').addEventListener('change', (e) => {
    choose([...e.target.files].map((file) => ({path: file.name, file})));
    e.target.value = '';
  });
  $('folder').addEventListener('change', (e) => {
    choose([...e.target.files].filter((f) => kHtmlName.test(f.name))
              .map((file) => ({path: file.webkitRelativePath || file.name, file})));
    e.target.value = '';
  });
  const drop = $('drop');
  drop.addEventListener('dragover', (e) => {
    e.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', async (e) => {
    e.preventDefault();
    drop.classList.remove('over');
    // The items are readable only while the event lasts.
    const items = [...e.dataTransfer.items].filter((item) => item.kind === 'file')
      .map((item) => ({entry: item.webkitGetAsEntry ? item.webkitGetAsEntry() : null, file: item.getAsFile()}));
    choose(await droppedPages(items));
  });
  for (const id of ['target', 'books']) $(id).addEventListener('change', () => {
    showTargetFields();
    convertAll();
  });
  // A field's change comes again when it loses the focus: only new options convert anew.
  for (const id of ['host', 'template']) $(id).addEventListener('change', () => {
    if (JSON.stringify(options()) !== convertedWith) convertAll();
  });
  $('download-all').addEventListener('click', saveAll);
  $('clear').addEventListener('click', () => {
    pages = [];
    ++round;
    results = [];
    $('status').textContent = '';
    $('detail').hidden = true;
    render();
  });

  $('template').value = 'https://example.cz/bible/{usfm}[/{chapter}][#v{verse}]';
  showTargetFields();
  applyLanguage();
})();
