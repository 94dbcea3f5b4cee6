// Firefox on the page for the Python browser tests (web_engines.py): Debian's
// firefox-esr driven over WebDriver BiDi by puppeteer-core (tests/web's npm
// package). It reads one request a line on its standard input, as JSON, and
// answers each with one line of JSON: {"value": ...} or {"error": "..."}.
//
//   {"open": URL}                          a fresh profile, the page opened
//   {"js": BODY, "args": [...]}            BODY run as a function's body in the page, its return value
//   {"type": TEXT} / {"press": KEYNAME}    typed as a player types, to the focus
//   {"click": ID}                          a click in the middle of the element
//   {"upload": ID, "path": PATH}           a file chosen in the file field
//   {"reload": true}                       the page opened again
//   {"close": true}                        the browser closed; the script ends
//
//     node firefox_page.mjs /usr/bin/firefox-esr
import { createInterface } from 'node:readline';
import puppeteer from 'puppeteer-core';

const firefox = process.argv[2] || '/usr/bin/firefox-esr';
let browser = null;
let page = null;

async function handle(request) {
  if (request.open !== undefined) {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: firefox,
      headless: true,
      defaultViewport: { width: 1400, height: 1000 },
      extraPrefsFirefox: { 'intl.accept_languages': 'fi', 'intl.locale.requested': 'fi' },
    });
    page = (await browser.pages())[0] || (await browser.newPage());
    await page.goto(request.open);
    return null;
  }
  if (request.js !== undefined) {
    // Evaluated as an expression (the page's own rules for scripts do not
    // apply to the driver's), with the arguments written in as JSON.
    const call = '(function () {' + request.js + '\n}).apply(null, ' + JSON.stringify(request.args || []) + ')';
    const value = await page.evaluate(call);
    return value === undefined ? null : value;
  }
  if (request.type !== undefined) return page.keyboard.type(request.type);
  if (request.press !== undefined) return page.keyboard.press(request.press);
  if (request.click !== undefined) return page.click('#' + request.click);
  if (request.upload !== undefined) {
    const field = await page.$('#' + request.upload);
    await field.uploadFile(request.path);
    return null;
  }
  if (request.reload !== undefined) {
    await page.reload();
    return null;
  }
  if (request.close !== undefined) {
    if (browser) await browser.close();
// Once the last answer is written out (a pipe is written in the background).
process.stdout.write('', () => process.exit(0));
    browser = null;
    return null;
  }
  throw new Error('an unknown request: ' + JSON.stringify(request));
}

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  let answer;
  try {
    const value = await handle(JSON.parse(line));
    answer = { value: value === undefined ? null : value };
  } catch (e) {
    answer = { error: String((e && e.stack) || e) };
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
  if (!browser && line.includes('"close"')) break;
}
if (browser) await browser.close();
// Once the last answer is written out (a pipe is written in the background).
process.stdout.write('', () => process.exit(0));
