// The page's scenarios for typing and editing the answer: Backspace, line
// breaks, Ctrl-D, Ctrl-C's keys, characters beyond ASCII, input methods,
// pastes and tabs. page-test.js runs them, each with a break that must
// make it fail.
'use strict';
const assert = require('assert');
const {
  prompts,
  bytes,
  screenText,
  caretAt,
  selectInAnswer,
  waitFor,
  answer,
  upToWeight,
  freshRun,
  handed,
  resultLine,
} = require('./helpers');

module.exports = [
  {
    name: 'Backspace rubs out across a wrapped row',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      const long = '1234567890'.repeat(10);
      await page.type(long);
      const rows = await page.evaluate(() => {
        const tops = [...document.getElementById('answer').getClientRects()].map((r) => r.top);
        return new Set(tops).size;
      });
      assert.ok(rows > 1, `the answer of ${long.length} digits is on ${rows} row(s): it should wrap`);
      await page.press('Backspace', long.length);
      await answer(page, '40', prompts.note);
      const shown = await screenText(page);
      assert.ok(
        shown.includes(`${prompts.weight}40\n`) && !shown.includes('1234'),
        `what the screen shows after rubbing out:\n${shown}`,
      );
      assert.ok(shown.includes('Your 2.50 pound rocket'), `the program was handed 40:\n${shown}`);
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n40\n'));
    },
    breakSize: 'desktop',
    breaks: [['white-space: pre-wrap; overflow-wrap: anywhere;', 'white-space: pre;']],
  },
  {
    name: 'Backspace on an empty answer leaves the prompt alone',
    async run(page) {
      await freshRun(page);
      await page.press('Backspace', 3);
      const shown = await screenText(page);
      assert.ok(shown.endsWith(prompts.kind), `the prompt after three Backspaces:\n${shown}`);
      await answer(page, 'x', prompts.drogue);
      assert.deepStrictEqual(await handed(page), bytes('x\n'));
    },
    breaks: [
      // Backspace on an empty answer rubs out the output.
      {
        module: 'page.js',
        add:
          "answer.addEventListener('keydown', (event) => { if (event.key === 'Backspace' && answer.textContent === '') " +
          "{ const last = document.getElementById('output').lastChild; last.textContent = last.textContent.slice(0, -1); } });",
      },
    ],
  },
  {
    name: 'line breaks in typed text count as Enter (LF, CR LF, CR, mixed)',
    async run(page) {
      await freshRun(page);
      await page.insertText('c\r\ny\r40\r\nn\nn\r');
      const shown = await waitFor(page, prompts.pause);
      // Echoed as typed ahead, as a terminal echoes it: all at the first prompt.
      assert.ok(
        shown.includes(`${prompts.kind}c\ny\n40\nn\nn\n`) && shown.includes(resultLine),
        `a whole session typed at once:\n${shown}`,
      );
      assert.deepStrictEqual(await handed(page), bytes('c\ny\n40\nn\nn\n'));
    },
    // No line break seen in typed text, and CR alone not one.
    breaks: [
      { module: 'core/lines.js', replace: 'hasLineBreak', by: 'function hasLineBreak() { return false; }' },
      {
        module: 'core/lines.js',
        replace: 'linesOf',
        by: 'function linesOf(text) { return text.split(/\\r\\n|\\n/); }',
      },
    ],
  },
  {
    name: 'rubbing out a whole answer hands nothing over',
    async run(page) {
      await freshRun(page);
      await answer(page, 'x', prompts.drogue);
      await page.type('y');
      await page.press('Control+d');
      await page.press('Enter');
      await page.type('123');
      await page.press('Backspace', 4);
      await answer(page, '16', prompts.note);
      const shown = await screenText(page);
      assert.ok(shown.includes(`${prompts.weight}\n16\n`), `the weight's line:\n${shown}`);
      assert.deepStrictEqual(await handed(page), bytes('x\ny\n16\n'));
    },
    // Only Firefox leaves a line feed of its own when the last character goes.
    breakEngines: ['firefox'],
    // A rub-out's own line feed taken as Enter.
    breaks: [
      { module: 'core/typing.js', replace: 'editedText', by: 'function editedText(raw) { return raw; }' },
    ],
  },
  {
    name: 'Ctrl-D hands over a partial answer; on an empty answer it ends input',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      await page.type('4');
      await page.press('Control+d');
      await answer(page, '0', prompts.note);
      let shown = await screenText(page);
      assert.ok(
        shown.includes(`${prompts.weight}40\n`) && shown.includes('Your 2.50 pound rocket'),
        `4, Ctrl-D, 0, Enter:\n${shown}`,
      );
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n40\n'));
      await page.press('Control+d');
      shown = await waitFor(page, prompts.ended);
      assert.ok(shown.includes('Thanks for using Quillora\u00ae'), `end of input:\n${shown}`);
    },
    // Ctrl-D ends input even after a partial answer.
    breaks: [
      {
        // Ctrl-D after a word ends input, the word dropped.
        module: 'core/type-ahead.js',
        replace: 'endOfLine',
        by: 'function endOfLine(ahead) { ahead.endOfInput = true; }',
      },
    ],
  },
  {
    name: 'é and ™ echo as themselves and reach the program as Mac OS Roman',
    async run(page) {
      await freshRun(page);
      await answer(page, '\u00e9\u2122', '-> \u00e9\u2122\n(x/c) -> ');
      await page.insertText('e\u0301'); // e and a combining accent: é once composed
      await page.press('Enter');
      await waitFor(page, '-> \u00e9\n(x/c) -> ');
      await page.insertText('\u{1f680}'); // no byte for it in Mac OS Roman
      await answer(page, '', '-> ?\n(x/c) -> ');
      assert.deepStrictEqual(await handed(page), bytes([0x8e, 0xaa], '\n', [0x8e], '\n?\n'));
    },
    breaks: [
      {
        module: 'core/charset.js',
        replace: 'fitToProgram',
        by:
          'function fitToProgram(text) { return Array.from(text, (c) => ' +
          "(reachesProgram(c) ? (byteOf.has(c) ? c : '?') : '')).join(''); }", // not composed first
      },
    ],
  },
  {
    name: 'an insertion that cannot be stopped hands over its lines once',
    async run(page) {
      await freshRun(page);
      // As Chromium commits an input method's text: a beforeinput that
      // cannot be cancelled, the text put in with a line break of its own to
      // hold the caret, then the input event.
      await page.evaluate(() => {
        const box = document.getElementById('answer');
        box.focus();
        box.dispatchEvent(
          new InputEvent('beforeinput', {
            inputType: 'insertText',
            data: 'x\n',
            bubbles: true,
            cancelable: false,
          }),
        );
        box.textContent = 'x\n\n';
        getSelection().collapse(box.firstChild, 2);
        box.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: 'x\n', bubbles: true }));
      });
      await waitFor(page, prompts.drogue);
      await answer(page, 'n', prompts.weight);
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n'));
      const shown = await screenText(page);
      assert.ok(shown.includes(`${prompts.kind}x\n\nWill`), `the echo:\n${shown}`);
    },
    sizes: ['desktop'],
    // An insertion that cannot be stopped not remembered for its input event.
    breaks: [
      { module: 'core/machine.js', replace: 'rememberUncancelled', by: 'function rememberUncancelled() {}' },
    ],
  },
  {
    name: 'a line break an input method composes and then commits is one Enter',
    async run(page) {
      await freshRun(page);
      // The events as the engines send them, Chromium's and Firefox's orders
      // both: the composition shown in the answer with a line break of the
      // browser's own, then committed, then (Firefox) an input event after.
      await page.evaluate(() => {
        const box = document.getElementById('answer');
        box.focus();
        box.dispatchEvent(new CompositionEvent('compositionstart', { data: '', bubbles: true }));
        box.dispatchEvent(
          new InputEvent('beforeinput', {
            inputType: 'insertCompositionText',
            data: 'c\n',
            isComposing: true,
            bubbles: true,
            cancelable: false,
          }),
        );
        box.textContent = 'c\n\n';
        getSelection().collapse(box.firstChild, 2);
        box.dispatchEvent(
          new InputEvent('input', {
            inputType: 'insertCompositionText',
            data: 'c\n',
            isComposing: true,
            bubbles: true,
          }),
        );
        box.dispatchEvent(new CompositionEvent('compositionend', { data: 'c\n', bubbles: true }));
        box.dispatchEvent(
          new InputEvent('input', { inputType: 'insertCompositionText', data: 'c\n', bubbles: true }),
        );
      });
      await waitFor(page, prompts.drogue);
      await answer(page, 'n', prompts.weight);
      assert.deepStrictEqual(await handed(page), bytes('c\nn\n'));
      const shown = await screenText(page);
      // The echo, then the program's own blank line, as on a terminal.
      assert.ok(shown.includes(`${prompts.kind}c\n\nWill`), `the echo:\n${shown}`);
    },
    sizes: ['desktop'],
    // What the browser made of the composition taken as the answer.
    breaks: [
      {
        module: 'core/machine.js',
        replace: 'takeComposed',
        by: 'function takeComposed(machine, event, effects) { machine.composing = null; fitAnswer(machine, event, effects); }',
      },
    ],
  },
  {
    name: 'a pasted tab reaches the program and stands at the next eight-column stop',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      // 3, a tab, 0: the weight is 3, and the 0 is left for the next question.
      await page.insertText('3\t0\n');
      let shown = await waitFor(page, prompts.note);
      assert.ok(
        shown.includes(`${prompts.weight}3\t0\n`) &&
          shown.includes('Your 0.19 pound rocket needs a 15.03 inch x-form parachute.'),
        `3, a tab and 0 at the weight:\n${shown}`,
      );
      // Where the 0 after the tab stands, in character cells from the line's start.
      const column = await page.evaluate(() => {
        const output = document.getElementById('output');
        const walker = document.createTreeWalker(output, NodeFilter.SHOW_TEXT);
        const range = document.createRange();
        let cell = null;
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const at = node.data.indexOf('3\t0');
          if (at < 0) continue;
          range.setStart(node, at + 2);
          range.setEnd(node, at + 3);
          cell = range.getBoundingClientRect();
        }
        // A cell's width from twenty of them: WebKit rounds a single one.
        const banner = document.createTreeWalker(output, NodeFilter.SHOW_TEXT).nextNode();
        range.setStart(banner, 0);
        range.setEnd(banner, 20);
        const first = range.getBoundingClientRect();
        return (cell.left - first.left) / (first.width / 20);
      });
      const prompt = `Your rocket's weight in ounces? -> 3`.length;
      assert.ok(
        Math.abs(column - (Math.floor(prompt / 8) + 1) * 8) < 0.5, // WebKit rounds to pixels
        `the 0 after the tab is in column ${column}, not at the stop after column ${prompt}`,
      );
      // Other control characters, pasted, never reach the program; nor does DEL.
      await page.insertText('\x01n\x7f\x1b\n');
      shown = await waitFor(page, prompts.another);
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n3\t0\nn\n'));
    },
    sizes: ['desktop', 'zoomed'], // a line of 40 columns wraps on a phone
    breaks: [
      {
        module: 'core/charset.js',
        replace: 'reachesProgram',
        by: "const reachesProgram = (character) => character >= ' ' && character !== '\\x7f';", // no tab
      },
    ],
  },
  {
    name: 'Ctrl-D and Ctrl-C work with Shift held or Caps Lock on',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      await page.type('4');
      await page.press('Control+Shift+d');
      await answer(page, '0', prompts.note);
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n40\n'));
      await page.press('Control+D'); // as Caps Lock sends it: an upper-case key, no Shift
      await waitFor(page, prompts.ended);
      await page.press('Enter');
      await waitFor(page, (s) => !s.includes(prompts.ended) && s.endsWith(prompts.kind), 'a new run');
      for (const key of ['Control+Shift+c', 'Control+C']) {
        await page.type('x');
        await page.press(key);
        const shown = await waitFor(page, prompts.ended, `${key} ends the run`);
        assert.ok(shown.includes('(x/c) -> x^C'), `${key}:\n${shown}`);
        await page.press('Enter');
        await waitFor(page, (s) => !s.includes('^C') && s.endsWith(prompts.kind), 'a new run');
      }
    },
    breaks: [
      // the letters as they come: Shift or Caps Lock makes them others
      { module: 'core/keys.js', replace: 'letterOf', by: 'const letterOf = (key) => key;' },
    ],
  },
  {
    name: 'text pasted inside the answer leaves the caret right after it',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      await page.type('40');
      await selectInAnswer(page, 1);
      await page.insertText('\x017'); // a control character, dropped, then 7
      assert.deepStrictEqual(await caretAt(page), ['470', 2], 'after pasting 7 between 4 and 0');
      await page.insertText('2\n1'); // a line break: 472 goes, 10 stays
      await waitFor(page, prompts.note);
      assert.deepStrictEqual(await caretAt(page), ['10', 1], 'after pasting a line break inside');
      await page.press('Backspace');
      await page.press('Enter');
      await waitFor(page, `${prompts.note}0\n(y/n) -> `);
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n472\n0\n'));
    },
    breaks: [
      // the caret counted in what the browser put in, not in what is kept
      { module: 'core/typing.js', replace: 'keptBefore', by: 'const keptBefore = (text, at) => at;' },
      {
        // the caret at the end of what is kept, whatever stands after it
        module: 'core/typing.js',
        replace: 'typedInto',
        by:
          'function typedInto(current, text, start, end) { const lines = linesOf(current.slice(0, start) + text + current.slice(end)); ' +
          'const rest = fitToProgram(lines.pop()); return { lines: lines.map(fitToProgram), rest, caret: rest.length }; }',
      },
      {
        // a line break put in by the browser: all of the answer handed over, what is after the caret too
        module: 'core/typing.js',
        replace: 'browsersEdit',
        by:
          'function browsersEdit(raw, at, shown, running) { if (halfACharacter(raw)) return { wait: true }; ' +
          "if (!running && raw !== '') return { clear: true }; if (hasLineBreak(raw)) return { typed: raw, kept: '' }; " +
          'return { answer: fitToProgram(raw), caret: keptBefore(raw, at) }; }',
      },
    ],
  },
  {
    name: 'text pasted over a selection in the answer replaces it; a character beyond 16 bits is one ?',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      await page.type('4000');
      await selectInAnswer(page, 1, 3);
      await page.insertText('7');
      assert.deepStrictEqual(await caretAt(page), ['470', 2], 'after pasting 7 over the 00 of 4000');
      await selectInAnswer(page, 3);
      await page.insertText('\u{1F680}');
      assert.deepStrictEqual(await caretAt(page), ['470?', 4], 'after pasting a rocket');
      await page.press('Backspace', 4);
      // Over a selection again, a line break with it: 47 goes, the last 0 stays.
      await page.type('4000');
      await selectInAnswer(page, 1, 3);
      await page.insertText('7\n');
      await waitFor(page, prompts.note);
      assert.deepStrictEqual(
        await caretAt(page),
        ['0', 0],
        'after pasting 7 and a line break over the 00 of 4000',
      );
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n47\n'));
    },
    // Firefox puts a pasted line break in itself (the page then takes the
    // answer as it finds it), so what is pasted over a selection there never
    // comes to the arithmetic the first break spoils.
    breakEngines: ['chromium', 'webkit'],
    breaks: [
      {
        // the selection kept: what is pasted goes before it
        module: 'core/typing.js',
        replace: 'typedInto',
        by:
          'function typedInto(current, text, start, end) { const lines = linesOf(current.slice(0, start) + text + current.slice(start)); ' +
          'const after = current.length - end; const rest = fitToProgram(lines.pop()); ' +
          'return { lines: lines.map(fitToProgram), rest, caret: Math.max(0, rest.length - after) }; }',
      },
      // a character beyond 16 bits waited on for ever
      {
        module: 'core/typing.js',
        replace: 'halfACharacter',
        by: 'const halfACharacter = (text) => /[\\ud800-\\udfff]/.test(text);',
      },
    ],
    separateBreaks: true,
  },
];
