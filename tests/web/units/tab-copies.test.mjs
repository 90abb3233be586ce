// Which kept copies of runs stay on the device as tabs open and close: an
// open tab's and the last writer's always, and the few most recent of the
// closed tabs'.
import test from 'node:test';
import assert from 'node:assert';
import { createRequire } from 'node:module';
import { closedCopiesKept, copiesToDrop } from '../../../web/page/core/tab-copies.js';

const fc = createRequire(import.meta.url)('fast-check');

test('the oldest closed copies go; open tabs and the last writer keep theirs', () => {
  const copies = [
    { id: 'a', written: 1 },
    { id: 'b', written: 5 },
    { id: 'c', written: 3 },
    { id: 'd', written: 4 },
    { id: 'e', written: 2 },
    { id: 'f', written: 0 }, // written before times were kept
  ];
  // b (open) and a (the last writer) stay whatever their age.
  assert.deepStrictEqual(copiesToDrop({ copies, open: ['b'], last: 'a', keep: 2 }), ['f', 'e']);
  assert.deepStrictEqual(copiesToDrop({ copies, open: [], last: null, keep: 0 }), [
    'f',
    'a',
    'e',
    'c',
    'd',
    'b',
  ]);
  assert.deepStrictEqual(copiesToDrop({ copies: [], open: ['x'], last: 'x' }), []);
  assert.ok(closedCopiesKept >= 1);
});

test('generated tabs: no copy an open tab or the last writer needs goes, and closed ones stay bounded', () => {
  const ids = fc.constantFrom('a', 'b', 'c', 'd', 'e', 'f', 'g', 'h');
  const copies = fc.uniqueArray(fc.record({ id: ids, written: fc.nat(10) }), { selector: (copy) => copy.id });
  fc.assert(
    fc.property(copies, fc.array(ids), fc.option(ids), fc.nat(4), (list, open, last, keep) => {
      const drop = copiesToDrop({ copies: list, open, last, keep });
      const stays = list.filter(({ id }) => !drop.includes(id));
      assert.ok(
        drop.every((id) => list.some((copy) => copy.id === id)),
        'drops only copies that are there',
      );
      assert.strictEqual(new Set(drop).size, drop.length, 'drops each once');
      assert.ok(!drop.some((id) => open.includes(id) || id === last), 'drops a copy that is needed');
      const closedStaying = stays.filter(({ id }) => !open.includes(id) && id !== last);
      const closed = list.filter(({ id }) => !open.includes(id) && id !== last);
      assert.strictEqual(closedStaying.length, Math.min(keep, closed.length), 'closed copies kept');
      for (const gone of drop) {
        const { written } = list.find((copy) => copy.id === gone);
        assert.ok(
          closedStaying.every((copy) => copy.written >= written),
          'a closed copy went while an older one stayed',
        );
      }
    }),
  );
});
