// Whether the screen follows the output: only while the reader is at its end.
import test from 'node:test';
import assert from 'node:assert';
import { judged, scrollToShow } from '../../../web/page/core/following.js';

test('a place the screen is scrolled to is judged once: followed only at the end, with nothing selected', () => {
  const end = { top: 600, height: 400, scrollHeight: 1000, selected: false };
  const cases = [
    // [view before, place] -> view after
    [
      { follow: true, seen: 600 },
      { ...end, top: 600, scrollHeight: 2000 },
      { follow: true, seen: 600 },
    ], // not moved: as it was
    [
      { follow: false, seen: 300 },
      { ...end, top: 300 },
      { follow: false, seen: 300 },
    ],
    [
      { follow: true, seen: 600 },
      { ...end, top: 300 },
      { follow: false, seen: 300 },
    ], // scrolled back
    [{ follow: false, seen: 300 }, end, { follow: true, seen: 600 }], // back at the end
    [
      { follow: false, seen: 300 },
      { ...end, top: 598 },
      { follow: true, seen: 598 },
    ], // 2 px short of it: at the end still
    [
      { follow: false, seen: 300 },
      { ...end, top: 597 },
      { follow: false, seen: 597 },
    ],
    [
      { follow: true, seen: 600 },
      { ...end, top: 601, selected: true },
      { follow: false, seen: 601 },
    ], // reading a selection
    [
      { follow: true, seen: -1 },
      { top: 0, height: 400, scrollHeight: 400, selected: false },
      { follow: true, seen: 0 },
    ],
  ];
  for (const [view, place, want] of cases) {
    assert.deepStrictEqual(judged(view, place), want, JSON.stringify([view, place]));
  }
});

test('a line the reader chose is kept in view with the least scroll, its top first', () => {
  const view = { top: 100, bottom: 300 };
  for (const [line, by, why] of [
    [{ top: 150, bottom: 170 }, 0, 'in view'],
    [{ top: 100, bottom: 300 }, 0, 'exactly in view'],
    [{ top: 290, bottom: 330 }, 30, 'below: its bottom shown'],
    [{ top: 50, bottom: 80 }, -50, 'above: its top shown'],
    [{ top: 250, bottom: 600 }, 150, 'taller than the view: its top shown'],
  ]) {
    assert.strictEqual(scrollToShow(line, view), by, why);
  }
});
