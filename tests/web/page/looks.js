// The page's scenarios for looks and print: on paper, light and dark,
// edges, forced colours, and a cell for each character. page-test.js runs
// them, each with a break that must make it fail.
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const golden = require('../golden');
const { prompts, screenText, freshRun, rocket, contrast } = require('./helpers');

module.exports = [
  {
    name: 'printed, the whole session is on paper: banner, every result and the end, without the button',
    async run(page) {
      await freshRun(page);
      const weights = [11, 22, 33, 44, 55, 66, 77, 88, 99, 110];
      for (const [index, ounces] of weights.entries()) {
        await rocket(page, ounces, index < weights.length - 1 ? 'y' : 'n');
      }
      const shown = await screenText(page);
      const results = shown
        .split('\n')
        .filter((line) => line.startsWith('Your ') && line.includes(' needs a '));
      assert.strictEqual(results.length, weights.length, `the screen's results:\n${results.join('\n')}`);
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillora-print-'));
      try {
        // On Letter too: no page holds only the end's few lines.
        const printedOn = {};
        for (const format of ['Letter', 'A4']) {
          const paper = path.join(folder, `${format}.pdf`);
          fs.writeFileSync(paper, await page.pdf(format));
          printedOn[format] = execFileSync('pdftotext', ['-layout', paper, '-']).toString();
          const sheets = printedOn[format].split('\f').filter((text) => text.trim() !== '');
          const last = sheets[sheets.length - 1].split('\n').filter((line) => line.trim() !== '');
          assert.ok(
            last.some((line) => !line.includes(prompts.pause)),
            `on ${format}, the last page holds only the pause: ${JSON.stringify(last)}`,
          );
        }
        const printed = printedOn.A4;
        const pages = printed.split('\f').filter((text) => text.trim() !== '').length;
        assert.ok(pages > 1, `the session fits on ${pages} page: make it longer`);
        const flat = printed.replace(/\s+/g, ' ');
        for (const line of [
          golden.banner.slice(0, golden.banner.indexOf(' by ')),
          "Do you want an X-form or circular 'chute?",
          ...results,
          'Thanks for using Quillora',
        ]) {
          assert.ok(
            flat.includes(line.replace(/\s+/g, ' ')),
            `the print lacks ${JSON.stringify(line)}:\n${printed}`,
          );
        }
        assert.ok(!flat.includes('New run'), `the print shows the New run button:\n${printed}`);
        for (const control of ['Save', 'Copy', 'Clear']) {
          assert.ok(!new RegExp(`\\b${control}\\b`).test(flat), `the print shows ${control}:\n${printed}`);
        }
      } finally {
        fs.rmSync(folder, { recursive: true, force: true });
      }
    },
    sizes: ['desktop'],
    engines: ['chromium'],
    why: 'only Chromium prints a page to PDF for a driver',
    breaks: [
      ['@media print {', '@media not all {'],
      // the end's lines left to a page of their own
      ['#screen { widows: 4; orphans: 2; }', ''],
      // the controls for what is kept printed
      ['#controls, #status, #kept-note, #clear-dialog { display: none; }', ''],
    ],
    separateBreaks: true,
  },
  {
    name: 'light and dark: colour-scheme declared, contrast at least 4.5:1',
    async run(page, browser) {
      for (const scheme of ['light', 'dark']) {
        const emulated = await browser.setColorScheme(page, scheme);
        if (!emulated && scheme === 'dark') break; // the settings.engine's own preference only
        const colours = await page.evaluate(() => {
          const style = (id) => getComputedStyle(id ? document.getElementById(id) : document.body);
          const pair = (s, background) => [s.color, background || s.backgroundColor];
          const page = style();
          const button = style('new-run');
          const buttonBack = /rgba\(.*, 0\)|transparent/.test(button.backgroundColor)
            ? page.backgroundColor
            : button.backgroundColor;
          return {
            scheme: getComputedStyle(document.documentElement).colorScheme,
            page: pair(page),
            screen: pair(style('screen')),
            button: pair(button, buttonBack),
          };
        });
        assert.match(colours.scheme, /light/);
        assert.match(colours.scheme, /dark/);
        for (const part of ['page', 'screen', 'button']) {
          const ratio = contrast(...colours[part]);
          assert.ok(
            ratio >= 4.5,
            `${scheme}: the ${part}'s text has a contrast of ${ratio.toFixed(2)}: ` +
              JSON.stringify(colours[part]),
          );
        }
      }
    },
    sizes: ['desktop'],
    breaks: [['--screen-text: #111111;', '--screen-text: #999999;']],
  },
  {
    name: 'New run and the controls beside it have an edge of at least 3:1 against the page',
    async run(page, browser) {
      for (const scheme of ['light', 'dark']) {
        const emulated = await browser.setColorScheme(page, scheme);
        if (!emulated && scheme === 'dark') break;
        for (const id of ['new-run', 'save', 'copy', 'clear']) {
          const colours = await page.evaluate((which) => {
            const button = getComputedStyle(document.getElementById(which));
            return [
              button.borderTopColor,
              getComputedStyle(document.body).backgroundColor,
              parseFloat(button.borderTopWidth),
            ];
          }, id);
          assert.ok(colours[2] >= 1, `${scheme}: ${id} has no edge`);
          assert.ok(
            contrast(colours[0], colours[1]) >= 3,
            `${scheme}: ${id}'s edge against the page: ${colours}`,
          );
        }
      }
    },
    sizes: ['desktop'],
    breakEngines: ['webkit'], // the others draw a clear edge of their own
    breaks: [
      ['color: var(--text); background: var(--page); border: 1px solid var(--edge);', ''],
      ['border: 1px solid var(--edge); color: var(--text); background: var(--page);', ''],
    ],
    separateBreaks: true,
  },
  {
    name: 'in forced colours the focus still shows',
    async run(page, browser) {
      if (!(await browser.emulateForcedColors(page))) return; // Chromium alone emulates them
      await freshRun(page);
      const outline = await page.evaluate(() => {
        document.getElementById('answer').focus();
        const style = getComputedStyle(document.getElementById('screen'));
        return [style.outlineStyle, parseFloat(style.outlineWidth)];
      });
      assert.ok(outline[0] !== 'none' && outline[1] >= 2, `the screen's outline when focused: ${outline}`);
    },
    sizes: ['desktop'],
    breakEngines: ['chromium'],
    breaks: [['#screen:focus-within { outline: 3px solid Highlight; outline-offset: 1px; }', '']],
  },
  {
    name: 'each character has a cell of its own: no ligatures, no padded letters',
    async run(page) {
      // In the screen's own font, and in a Courier, whose f-ligatures WebKit
      // would use unless the screen turns them off.
      const widths = await page.evaluate(() => {
        const probe = document.createElement('span');
        document.getElementById('output').append(probe);
        const measure = (text) => {
          probe.textContent = text;
          return probe.getBoundingClientRect().width;
        };
        const result = {};
        for (const font of ['', 'courier']) {
          probe.style.fontFamily = font;
          result[font || 'screen'] = ['mmmmmmmmmm', 'ffffffffff', 'fifififi\u00e9\u2122', 'flflflflfl'].map(
            measure,
          );
        }
        probe.remove();
        return result;
      });
      for (const [font, [expected, ...others]] of Object.entries(widths)) {
        for (const width of others) {
          assert.ok(
            Math.abs(width - expected) < 0.5,
            `ten characters in ${font} measure ${widths[font].join(', ')}`,
          );
        }
      }
    },
    sizes: ['desktop'],
    breakEngines: ['webkit'], // the others use no ligatures in these fonts anyway
    breaks: [['font-variant-ligatures: none; font-feature-settings: "liga" 0, "calt" 0;', '']],
  },
];
