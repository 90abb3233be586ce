// The page's console: a terminal in cooked mode, as a console gives it, in
// front of the WebAssembly module. Typed characters echo and collect into a
// line that Backspace edits; Enter hands the line and its line break to the
// program, Ctrl-D on an empty line ends input, Ctrl-C ends the run. Bytes go
// both ways through the Mac OS Roman character set, the one the program's
// texts are written in: one byte, one character.
'use strict';

(() => {
  const byteValues = Uint8Array.from({ length: 256 }, (_, i) => i);
  const macRoman = new TextDecoder('macintosh').decode(byteValues);
  const byteOf = new Map([...macRoman].map((character, byte) => [character, byte]));

  const screen = document.getElementById('terminal');
  const again = document.getElementById('again');
  const terminal = new Terminal({ convertEol: true, cursorBlink: true, scrollback: 1000 });
  const fit = new FitAddon.FitAddon();
  terminal.loadAddon(fit);
  terminal.open(screen);
  fit.fit();
  window.addEventListener('resize', () => fit.fit());
  // A tap anywhere on the terminal focuses it, which opens a phone's keyboard.
  screen.addEventListener('click', () => terminal.focus());
  terminal.onBell(() => {
    screen.classList.add('bell');
    setTimeout(() => screen.classList.remove('bell'), 200);
  });

  let run = null;  // the console of the run in progress

  // One run of the program, with a console of its own: nothing typed for one
  // run reaches the next.
  function startRun() {
    const typed = [];    // the line being edited, as bytes
    let ready = [];      // bytes handed to the program but not yet read
    let ended = false;   // Ctrl-D on an empty line: the next read gets end of input
    let wake = null;     // resolves the read that is waiting, if one is
    let over = false;    // ended by Ctrl-C: the module is abandoned

    const hand = (bytes) => {
      for (const byte of bytes) ready.push(byte);  // a long pasted line may be large
      if (wake) wake();
    };

    const thisRun = {
      key(data) {
        if (data.startsWith('\x1b')) return;  // arrows and other keys do no editing here
        for (const character of data) {
          if (character === '\r') {
            terminal.write('\r\n');
            hand([...typed.splice(0), 0x0a]);
          } else if (character === '\x7f' || character === '\b') {
            if (typed.length > 0) {
              typed.pop();
              terminal.write('\b \b');
            }
          } else if (character === '\x04') {
            if (typed.length > 0) {
              hand(typed.splice(0));  // as a terminal does: the line so far, no line break
            } else {
              ended = true;
              if (wake) wake();
            }
          } else if (character === '\x03') {
            over = true;
            terminal.write('^C\r\n');
            finish();
            return;
          } else if (character >= ' ') {
            const byte = byteOf.has(character) ? byteOf.get(character) : 0x3f;  // '?'
            typed.push(byte);
            terminal.write(macRoman[byte]);
          }
        }
      },
      // The module's side: what console_web.cc calls.
      console: {
        async read(fd, size) {
          while (ready.length === 0 && !ended) {
            await new Promise((resolve) => { wake = resolve; });
            wake = null;
          }
          if (ready.length === 0) {
            ended = false;
            return new Uint8Array(0);
          }
          return Uint8Array.from(ready.splice(0, size));
        },
        write(fd, bytes) {
          if (!over) terminal.write(Array.from(bytes, (byte) => macRoman[byte]).join(''));
          return bytes.length;
        },
        isConsole: () => true,
        endRun: () => { if (run === thisRun) finish(); },
        discardTypeAhead() {
          ready = [];
          typed.length = 0;
        },
      },
    };
    run = thisRun;

    createQuillora({
      quillora: thisRun.console,
      print: () => {},
      printErr: (text) => console.error(text),
    });
  }

  // After a run, the page offers another: Enter, or the button.
  function finish() {
    run = null;
    again.hidden = false;
    terminal.write('\r\n\r\n[Run ended: press Enter or the button for a new run]\r\n');
  }

  function newRun() {
    again.hidden = true;
    terminal.reset();
    startRun();
    terminal.focus();
  }

  terminal.onData((data) => {
    if (run) {
      run.key(data);
    } else if (data.includes('\r')) {
      newRun();
    }
  });
  again.addEventListener('click', newRun);

  startRun();
  terminal.focus();
})();
