// The page's scenarios for the screen at every size: the answer box and the
// latest line in view, reading back, small screens and large text, and long
// use. page-test.js runs them, each with a break that must make it fail.
'use strict';
const assert = require('assert');
const { pollUntil } = require('../poll');
const {
  prompts,
  bytes,
  screenText,
  waitFor,
  answer,
  freshRun,
  handed,
  resultLine,
  inside,
  layoutOf,
  answerInView,
  rocket,
  settings,
} = require('./helpers');

module.exports = [
  {
    name: 'at every prompt and at the pause the answer box has a line of its own height, inside the screen',
    async run(page) {
      await freshRun(page);
      const box = () =>
        page.evaluate(() => {
          const answer = document.getElementById('answer').getBoundingClientRect();
          const screen = document.getElementById('screen');
          const visible = screen.getBoundingClientRect();
          return {
            answer: answer.toJSON(),
            screen: visible.toJSON(),
            line: parseFloat(getComputedStyle(screen).lineHeight),
          };
        });
      const check = async (where) => {
        const at = await box();
        const why = `${where}: ${JSON.stringify(at)}`;
        assert.ok(at.answer.height >= 0.8 * at.line, `the answer box has no line's height, ${why}`);
        assert.ok(inside(at.answer, at.screen), `the answer box is outside the screen, ${why}`);
      };
      await check('the first question');
      for (const [keys, next] of [
        ['c', prompts.drogue],
        ['y', prompts.weight],
        ['40', prompts.note],
        ['n', prompts.another],
        ['n', prompts.pause],
      ]) {
        await answer(page, keys, next);
        // The pause's line is written with the pause: its answer's line is the one after it.
        if (next === prompts.pause)
          await pollUntil(() => page.evaluate(() => window.waiting), { timeout: settings.patience });
        await check(`after ${keys}`);
      }
    },
    sizes: ['desktop', 'phone'],
    breaks: [
      [
        '#answer:empty::before { content: ""; display: inline-block; height: 1.3em; vertical-align: top; }',
        '',
      ],
    ],
  },
  {
    name: 'after every answer the answer box and New run are in view, and the page itself never scrolls',
    async run(page) {
      await freshRun(page);
      // Enough rockets to seal several blocks of the transcript, each answer
      // waited for and then looked at: in view within a few frames, and
      // staying there with nothing typed. Emptying a long answer moves the
      // screen back a row, which a browser may report after the output it
      // brings.
      const session = [];
      for (let i = 0; i < 8; i++)
        session.push(
          // refused, and long enough to wrap onto a row of its own at a phone's width
          ['q'.repeat(60), '(x/c) -> '],
          ['c', prompts.drogue],
          ['n', prompts.weight],
          [String(20 + i), prompts.note],
          ['n', prompts.another],
          ['y', prompts.kind],
        );
      for (const [index, [keys, next]] of session.entries()) {
        const count = (await screenText(page)).split(next).length;
        await answer(page, keys);
        await waitFor(
          page,
          (s) => s.endsWith(next) && s.split(next).length > count,
          `answer ${index + 1}'s prompt`,
        );
        await pollUntil(async () => answerInView(await layoutOf(page)), {
          timeout: 3000,
          interval: 50,
          failure: async () =>
            `after answer ${index + 1} (${keys}) the answer box is out of view: ` +
            JSON.stringify(await layoutOf(page)),
        });
        const layout = await layoutOf(page);
        assert.ok(!layout.pageScrolls, `after answer ${index + 1} the page itself scrolls`);
        assert.ok(inside(layout.newRun, layout.view), `New run is out of view: ${JSON.stringify(layout)}`);
      }
    },
    breakSize: 'phone',
    // Firefox and WebKit scroll the caret into view by themselves at times,
    // when it moves in the frame the output comes in: a page that does not
    // follow the output is out of view in them only sometimes. Chromium
    // never does, so the break fails there every time.
    breakEngines: ['chromium'],
    breaks: [
      // never following
      {
        module: 'transcript.js',
        replace: 'toEnd',
        by: 'function toEnd() { screen.scrollTop = 0; model.atEnd(transcript, 0); }',
      },
    ],
  },
  {
    name: 'after a block is sealed the answer box stands right after its prompt, named after it',
    async run(page) {
      await freshRun(page);
      // Where the output's last character and the answer box stand, and the
      // box's name beside the screen's last line.
      const where = () =>
        page.evaluate(() => {
          const output = document.getElementById('output');
          const box = document.getElementById('answer');
          const walker = document.createTreeWalker(output, NodeFilter.SHOW_TEXT);
          let last = null;
          for (let node = walker.nextNode(); node; node = walker.nextNode()) if (node.data) last = node;
          const range = document.createRange();
          range.setStart(last, last.data.length - 1);
          range.setEnd(last, last.data.length);
          const rects = box.getClientRects();
          const lines = output.textContent.split('\n');
          return {
            prompt: range.getBoundingClientRect().toJSON(),
            box: rects.length ? rects[0].toJSON() : null,
            name: box.getAttribute('aria-label'),
            lastLine: lines[lines.length - 1],
          };
        });
      const check = async (after) => {
        const at = await where();
        const why = `${after}: ${JSON.stringify(at)}`;
        assert.ok(
          at.box && Math.abs(at.box.top - at.prompt.top) <= 2,
          `the answer box is not on its prompt's line, ${why}`,
        );
        assert.ok(at.box.left >= at.prompt.right - 1, `the answer box is not after its prompt, ${why}`);
        assert.ok(
          at.name.endsWith(at.lastLine.trim()),
          `the answer box is not named after its prompt, ${why}`,
        );
      };
      // Three rockets pasted: their output comes in one frame, prompt and
      // all, and seals a block of it.
      // (The screen is drawn a frame after the program writes, so it may
      // end with an earlier rocket's question while the program has read
      // the last: what tells that all three came through is three more
      // questions on it.)
      const asked = (shown) => shown.split(prompts.kind).length - 1;
      const askedBefore = asked(await screenText(page));
      const until = (await handed(page)).length + 'c\nn\n30\nn\ny\n'.length * 3;
      await page.insertText('c\nn\n30\nn\ny\n'.repeat(3));
      await pollUntil(
        async () => {
          const shown = await screenText(page);
          return (
            (await handed(page)).length >= until &&
            shown.endsWith(prompts.kind) &&
            asked(shown) === askedBefore + 3
          );
        },
        { timeout: settings.patience, interval: 30, what: 'the pasted rockets to come through' },
      );
      await check('after three rockets pasted');
      // And answer by answer.
      for (let i = 0; i < 2; i++) {
        for (const [keys, next] of [
          ['c', prompts.drogue],
          ['n', prompts.weight],
          [String(30 + i), prompts.note],
          ['n', prompts.another],
          ['y', prompts.kind],
        ]) {
          await answer(page, keys, next);
          await check(`after the answer ${keys}`);
        }
      }
    },
    sizes: ['desktop', 'phone'],
    // The prompt sealed into a block with the lines before it, in every frame
    // (a paste's output may come in more than one, under load).
    breaks: [
      // a frame's lines as one piece, however many blocks they fill
      {
        module: 'core/blocks.js',
        replace: 'blockPieces',
        by: 'function blockPieces(text) { return text ? [text] : []; }',
      },
      { module: 'core/blocks.js', replace: 'isFull', by: 'const isFull = () => true;' }, // sealed at every frame
      // the unfinished line (the prompt) never shown
      {
        module: 'core/blocks.js',
        replace: 'splitFinished',
        by: "function splitFinished(text) { return [text.slice(0, text.lastIndexOf('\\n') + 1), '']; }",
      },
    ],
  },
  {
    name: 'reading back: older output, or the last, selected or scrolled to, stays in view while the viewport changes; typing brings the end back',
    async run(page) {
      await freshRun(page);
      for (let i = 0; i < 4; i++) await rocket(page, 30 + i);
      // Where the reader is: back at the banner with its line selected (a
      // long press, to copy it), at the last result with it selected, or
      // scrolled back to the banner with nothing selected. A long press on
      // output takes the keyboard away from the answer box: a browser brings
      // a focused text box back into view as the viewport shrinks, whatever
      // the page does.
      for (const where of ['banner', 'last', 'scrolled']) {
        await page.resize(page.size.width, page.size.height);
        await page.evaluate((at) => {
          document.activeElement.blur();
          const screen = document.getElementById('screen');
          const walker = document.createTreeWalker(document.getElementById('output'), NodeFilter.SHOW_TEXT);
          const texts = [];
          while (walker.nextNode()) texts.push(walker.currentNode);
          const text =
            at === 'last'
              ? texts.filter((node) => node.data.includes('pound rocket needs')).at(-1)
              : texts[0];
          const start = at === 'last' ? text.data.lastIndexOf('Your ') : 0;
          const range = document.createRange();
          range.setStart(text, start);
          range.setEnd(text, text.data.indexOf('\n', start));
          getSelection().removeAllRanges();
          if (at === 'scrolled') {
            screen.scrollTop = 0;
          } else {
            screen.scrollTop = at === 'last' ? screen.scrollHeight : 0;
            getSelection().addRange(range);
          }
          window.readerAt = range;
        }, where);
        const readingInView = () =>
          page.evaluate(() => {
            const screen = document.getElementById('screen');
            const rect = window.readerAt.getBoundingClientRect();
            const box = screen.getBoundingClientRect();
            return {
              inView: rect.top >= box.top - 1 && rect.bottom <= box.bottom + 1 && rect.height > 0,
              selected: getSelection().toString(),
              line: window.readerAt.toString(),
              rect: rect.toJSON(),
              screen: box.toJSON(),
              scrollTop: screen.scrollTop,
            };
          });
        const { width, height } = page.size;
        // The keyboard (or a toolbar) opening and closing, twice over; each
        // time the screen is given a moment to be laid out anew (the line's
        // block may be drawn a frame late), but must not be scrolled away.
        for (const viewHeight of [Math.round(height * 0.55), height, Math.round(height * 0.45), height]) {
          await page.resize(width, viewHeight);
          await page.evaluate(
            () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
          );
          await pollUntil(
            async () => {
              const seen = await readingInView();
              return seen.inView && (where === 'scrolled' || seen.selected === seen.line);
            },
            {
              timeout: 2000,
              interval: 50,
              failure: async () =>
                `${where}: at ${width} x ${viewHeight} the line went out of view: ${JSON.stringify(await readingInView())}`,
            },
          );
        }
      }
      // Typing brings the end back: with the selection let go and the caret
      // back in the answer (which did not scroll to it), a key.
      await page.evaluate(() => {
        const box = document.getElementById('answer');
        box.focus({ preventScroll: true });
        getSelection().collapse(box, 0);
      });
      await page.type('c');
      await pollUntil(async () => answerInView(await layoutOf(page)), {
        timeout: 3000,
        interval: 50,
        failure: async () =>
          `typing did not bring the answer back into view: ${JSON.stringify(await layoutOf(page))}`,
      });
      await page.press('Enter');
      await waitFor(page, (s) => s.endsWith(prompts.drogue));
    },
    sizes: ['phone'],
    breaks: [
      // the screen follows the output whatever the reader does
      { module: 'transcript.js', replace: 'following', by: 'function following() { return true; }' },
      // the screen taken to its end as the viewport changes, wherever the reader is
      {
        module: 'page.js',
        replace: 'keepLatestLineInView',
        by: "function keepLatestLineInView() { toEnd(); answer.scrollIntoView({ block: 'nearest' }); }",
      },
      // a selected line let go out of view as the viewport shrinks
      { module: 'core/following.js', replace: 'scrollToShow', by: 'function scrollToShow() { return 0; }' },
    ],
    separateBreaks: true,
  },
  {
    name: 'on its side with large text, the page fits: it never scrolls and New run stays in view',
    async run(page) {
      await freshRun(page);
      await answer(page, 'c', prompts.drogue);
      const layout = await layoutOf(page);
      assert.ok(!layout.pageScrolls, `the page itself scrolls: ${JSON.stringify(layout)}`);
      assert.ok(inside(layout.newRun, layout.view), `New run is out of view: ${JSON.stringify(layout)}`);
      assert.ok(answerInView(layout), `the answer box is out of view: ${JSON.stringify(layout)}`);
    },
    sizes: ['landscape'],
    breaks: [['#screen { min-height: 0; margin-top: 0.2rem; }', '']],
  },
  {
    name: 'at 400 % zoom the header leaves the screen its room',
    async run(page) {
      await freshRun(page);
      const layout = await page.evaluate(() => {
        const header = document.querySelector('header').getBoundingClientRect();
        const how = getComputedStyle(document.getElementById('how'));
        return {
          header: header.bottom + scrollY, // as laid out, however the page has scrolled
          view: innerHeight,
          pageScrolls: document.scrollingElement.scrollHeight > innerHeight + 1,
          how: how.display,
          screen: document.getElementById('screen').getBoundingClientRect().height,
        };
      });
      assert.ok(layout.header <= layout.view / 4, `the header takes ${layout.header} of ${layout.view} px`);
      assert.ok(!layout.pageScrolls, 'the page itself scrolls');
      assert.notStrictEqual(layout.how, 'none', 'the instructions are gone for screen readers too');
      await answer(page, 'x', prompts.drogue);
    },
    sizes: ['zoomed400'],
    breaks: [['@media (max-height: 20rem)', '@media (max-height: 1px)']],
  },
  {
    // What keeps the cost of a keystroke and of a pasted rocket flat after
    // hundreds of rockets, checked as the transcript grows: finished lines
    // sealed into blocks that are laid out apart and skipped out of view,
    // each frame's output one node however many writes it took, the oldest
    // blocks dropped past the scrollback, the screen reader's region one
    // block. (What it costs in time is bench/web-long-use's.)
    name: 'after hundreds of rockets the screen is still made of a bounded number of blocks laid out apart',
    async run(page) {
      await freshRun(page);
      // Each rocket of its own weight (the nth rocket n ounces), so that the
      // screen tells which rockets it still shows.
      // The rockets the screen shows, by their weights. (The weight in
      // pounds, to two places, tells the ounces: they are whole.)
      const rocketsShown = (shown) =>
        (shown.match(/Your \d+\.\d\d pound/g) || []).map((line) =>
          Math.round(parseFloat(line.slice(5)) * 16),
        );
      let pasted = 0;
      // Waits until the last rocket pasted has its result on the screen and
      // the program asks for the next: on a slow machine a paste's output
      // takes many frames to come through.
      const paste = async (rockets) => {
        let input = '';
        for (let i = 0; i < rockets; i++) input += `c\ny\n${++pasted}\ny\ny\n`;
        const until = (await handed(page)).length + input.length;
        await page.insertText(input);
        await pollUntil(
          async () => {
            const shown = await screenText(page);
            return (
              (await handed(page)).length >= until &&
              shown.endsWith(prompts.kind) &&
              rocketsShown(shown).pop() === pasted
            );
          },
          {
            timeout: settings.patience * 2,
            interval: 50,
            failure: async () =>
              `the paste of rockets up to ${pasted} did not come through to the next prompt:\n` +
              `${(await screenText(page)).slice(-300)}`,
          },
        );
      };
      const shape = () =>
        page.evaluate(() => {
          const output = document.getElementById('output');
          // (A run's mark is none of them: it holds no lines.)
          const blocks = [...output.children].filter((block) => !block.classList.contains('run-start'));
          const sealed = blocks.filter((block) => block.classList.contains('lines'));
          const style = sealed.length ? getComputedStyle(sealed[0]) : null;
          const lines = (block) => block.textContent.split('\n').length - 1;
          return {
            blocks: blocks.length,
            sealed: sealed.length,
            open: blocks.length - sealed.length,
            openLines: blocks.length > sealed.length ? lines(blocks[blocks.length - 1]) : 0,
            nodes:
              output.querySelectorAll('*').length + [...blocks].reduce((n, b) => n + b.childNodes.length, 0),
            lines: output.textContent.split('\n').length,
            laidOutApart:
              !style || (/content|paint/.test(style.contain) && style.contentVisibility === 'auto'),
            spoken: document.getElementById('spoken').childNodes.length,
            banner: output.textContent.startsWith('Quillora'),
          };
        });
      let previous = null;
      for (let rockets = 50; rockets <= 700; rockets += 50) {
        await paste(50);
        const now = await shape();
        const why = `after ${rockets} rockets: ${JSON.stringify(now)}`;
        assert.ok(now.open <= 1 && now.openLines < 32, `lines not sealed into blocks, ${why}`);
        assert.ok(now.laidOutApart, `the blocks are not laid out apart, ${why}`);
        // A paste is worked through before the next frame: its output is a
        // node or two, not one a write.
        assert.ok(now.nodes <= 3 * now.blocks + 4, `a node for every write, ${why}`);
        assert.ok(now.lines <= 10000 + 200, `the screen keeps more than its scrollback, ${why}`);
        assert.ok(now.spoken <= 1, `the screen reader's region keeps ${now.spoken} blocks, ${why}`);
        if (previous && rockets > 650) {
          assert.ok(now.blocks <= previous.blocks + 1, `the blocks keep growing past the scrollback, ${why}`);
          assert.ok(!now.banner, `the oldest lines are kept past the scrollback, ${why}`);
        }
        previous = now;
      }
      // Past the scrollback the oldest rockets went, and all the latest
      // stayed, in order, up to the last one pasted.
      const shown = rocketsShown(await screenText(page));
      const want = Array.from({ length: shown.length }, (_, i) => pasted - shown.length + 1 + i);
      assert.deepStrictEqual(shown, want, 'the rockets on the screen are not the latest, in order');
      assert.ok(
        shown.length >= 400 && shown.length < pasted,
        `the screen shows ${shown.length} of ${pasted} rockets: its scrollback is 10 000 lines`,
      );
      // The latest stay, and the program is still handed exactly what is
      // typed. (Each prompt is on the screen many times over by now: the end
      // of the screen is what tells that this rocket's result has come.)
      const handedBefore = (await handed(page)).length;
      for (const key of ['c', 'y', '40']) await answer(page, key);
      await waitFor(
        page,
        (shown) =>
          shown.endsWith(
            `${resultLine}\nYou also need a 25.57 inch drogue parachute.\n\nSee note about rocket parachute sizes?(y/n) -> `,
          ),
        'the last result',
      );
      assert.deepStrictEqual((await handed(page)).slice(handedBefore), bytes('c\ny\n40\n'));
    },
    sizes: ['desktop'],
    breaks: [
      // nothing ever sealed
      { module: 'core/screen.js', replace: 'sealOpenBlock', by: 'function sealOpenBlock() {}' },
      // shown at every write, not once a frame
      {
        module: 'core/screen.js',
        replace: 'showSoon',
        by: 'function showSoon(screen, ops) { ops.push(...frame(screen)); }',
      },
      // no scrollback
      { module: 'core/screen.js', replace: 'dropOldest', by: 'function dropOldest() {}' },
      { module: 'core/blocks.js', replace: 'scrollbackLines', by: 'const scrollbackLines = 2000;' },
      {
        // the newest blocks dropped, not the oldest
        module: 'core/screen.js',
        replace: 'dropOldest',
        by:
          'function dropOldest(screen, ops) { const count = oldestToDrop(screen.sealed, scrollbackLines); if (!count) return; ' +
          "const start = screen.sealed.length - count; screen.sealed.splice(start, count); ops.push({ type: 'drop', start, count }); }",
      },
    ],
    separateBreaks: true,
  },
];
