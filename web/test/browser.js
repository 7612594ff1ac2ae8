// Headless Chromium for the converter page's test and benchmark, driven by playwright-core: the
// site folder opened from the disk, every request that is not for one of its files refused and
// recorded. Chromium is /usr/bin/chromium or ODKAZ_CHROMIUM; without it, or without
// playwright-core, the caller is skipped (exit status 77).
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');

async function openSite(siteDir, modulesDir,
                        {locale = 'cs-CZ', viewport = {width: 1100, height: 900}, initScript = null} = {}) {
  const chromium = process.env.ODKAZ_CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(chromium)) {
    console.log(`skipped: no Chromium at ${chromium} (set ODKAZ_CHROMIUM)`);
    process.exit(77);
  }
  const driver = path.join(path.resolve(modulesDir), 'playwright-core');
  if (!fs.existsSync(driver)) {
    console.log(`skipped: no playwright-core in ${modulesDir} (npm ci in the tools folder installs it)`);
    process.exit(77);
  }
  const {chromium: browserType} = require(driver);
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'odkaz-chromium-'));
  const context = await browserType.launchPersistentContext(profile, {
    executablePath: chromium,
    headless: true,
    acceptDownloads: true,
    locale,
    viewport,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', `--lang=${locale}`, ...(root ? ['--no-sandbox'] : [])],
  });
  const site = pathToFileURL(path.resolve(siteDir)).href + '/';
  const foreign = [];
  const own = (url) => url.startsWith(site) || url.startsWith('blob:') || url.startsWith('data:') ||
                       url === 'about:srcdoc' || url === 'about:blank';
  context.on('request', (request) => {
    if (!own(request.url())) foreign.push(request.url());
  });
  await context.route('**/*', (route) => {
    if (own(route.request().url())) return route.continue();
    foreign.push(route.request().url());
    return route.abort();
  });
  const errors = [];
  if (initScript) await context.addInitScript(initScript);
  const tab = context.pages()[0] || await context.newPage();
  tab.on('pageerror', (e) => errors.push(e.message));
  await tab.goto(site + 'index.html', {waitUntil: 'load'});
  const close = async () => {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {tab, foreign, errors, close};
}

// Until the page has converted what it was given.
async function converted(tab) {
  await tab.waitForSelector('body[data-state="done"]', {timeout: 120000});
}

module.exports = {openSite, converted};
