// The console object the program calls, one a run: its steps go to the
// machine as events, and each read waits for the machine's bytes.
import test from 'node:test';
import assert from 'node:assert';
import { programConsoles } from '../../../web/page/core/program-console.js';

test("a run's steps are the machine's events, and its read resolves with what the machine gives", async () => {
  const sent = [];
  const consoles = programConsoles((event) => sent.push(event));
  const program = consoles.consoleFor(3);
  assert.strictEqual(program.write(1, Uint8Array.of(65, 66)), 2, 'all of a write is taken');
  assert.strictEqual(program.isConsole(), true, 'a console: the run ends with the pause');
  const reading = program.read(0, 4096);
  consoles.give(4, Uint8Array.of(1)); // another run's bytes
  consoles.give(3, Uint8Array.of(99, 10));
  assert.deepStrictEqual([...(await reading)], [99, 10]);
  program.discardTypeAhead();
  program.endRun(0);
  assert.deepStrictEqual(
    sent.map(({ type, run }) => [type, run]),
    [
      ['write', 3],
      ['read', 3],
      ['pause', 3],
      ['exit', 3],
    ],
  );
  assert.deepStrictEqual(sent[1], { type: 'read', run: 3, size: 4096 });
});

test('an abandoned run waits for ever: what is given later does not reach it', async () => {
  const consoles = programConsoles(() => {});
  const reading = consoles.consoleFor(1).read(0, 10);
  consoles.abandon(1);
  consoles.give(1, Uint8Array.of(1));
  const outcome = await Promise.race([
    reading.then(() => 'answered'),
    new Promise((r) => setImmediate(r, 'waits')),
  ]);
  assert.strictEqual(outcome, 'waits');
});
