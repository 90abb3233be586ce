// The program itself, run over a console that says each step it takes
// (tests/web/stepped_console.cc, built as stepped_quillora, named by
// QUILLORA_STEPPED): its reads, writes, pause and end come out as events, in
// the form the page's machine takes them, one at a time as the test asks,
// and each read waits until the test answers it.
'use strict';
const { spawn } = require('child_process');

const steppedProgram = process.env.QUILLORA_STEPPED;

class SteppedProgram {
  constructor() {
    this.child = spawn(steppedProgram, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.buffer = Buffer.alloc(0);
    this.events = [];
    this.waiters = [];
    this.ended = false;
    this.child.stdout.on('data', (chunk) => {
      this.buffer = Buffer.concat([this.buffer, chunk]);
      this.parse();
    });
    this.child.stdout.on('end', () => {
      this.ended = true;
      this.wakeAll();
    });
    // A program killed while its answer was on the way.
    this.child.stdin.on('error', () => {});
  }

  parse() {
    for (;;) {
      const eol = this.buffer.indexOf(0x0a);
      if (eol < 0) return;
      const [kind, number] = this.buffer.subarray(0, eol).toString('latin1').split(' ');
      if (kind === 'W') {
        const size = Number(number);
        if (this.buffer.length < eol + 1 + size) return;
        this.events.push({
          type: 'write',
          bytes: Uint8Array.from(this.buffer.subarray(eol + 1, eol + 1 + size)),
        });
        this.buffer = this.buffer.subarray(eol + 1 + size);
      } else {
        const type = { R: 'read', P: 'pause', E: 'exit' }[kind];
        if (!type) throw new Error(`the stepped program said ${JSON.stringify(kind)}`);
        this.events.push(type === 'read' ? { type, size: Number(number) } : { type });
        this.buffer = this.buffer.subarray(eol + 1);
      }
      this.wakeAll();
    }
  }

  wakeAll() {
    for (const wake of this.waiters.splice(0)) wake();
  }

  // The program's next step: resolves once it has taken it, or to null when
  // it has none left (it ended).
  async next() {
    while (!this.events.length && !this.ended) await new Promise((resolve) => this.waiters.push(resolve));
    return this.events.shift() ?? null;
  }

  // The answer to the read that waits: bytes, or none for the end of input.
  answer(bytes) {
    this.child.stdin.write(Buffer.concat([Buffer.from(`${bytes.length}\n`), Buffer.from(bytes)]));
  }

  stop() {
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
  }
}

module.exports = { SteppedProgram, steppedProgram };
