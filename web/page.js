// The page's console: what a terminal in cooked mode gives a program, made of
// the page's own elements so that screen readers, keyboards and phones treat
// it as they treat any page. The program's output is a log that grows as it
// writes; the answer being typed is an editable span right after it, which
// the browser edits (Backspace across wrapped lines, input methods, paste).
// Enter, or a line break in typed or pasted text, hands the line and its
// line break to the program; Ctrl-D hands over what is typed without one, or
// ends input on an empty line; Ctrl-C ends the run. Bytes go both ways through
// Mac OS Roman, the character set the program's texts are written in: one
// byte, one character.
'use strict';

(() => {
  const screen = document.getElementById('screen');
  const output = document.getElementById('output');
  const answer = document.getElementById('answer');
  const spoken = document.getElementById('spoken');
  const newRunButton = document.getElementById('new-run');
  // Plain text only where the browser knows the value (as an attribute, an
  // unknown value would leave the answer not editable at all); elsewhere
  // whatever a paste brings is read as text anyway.
  try {
    answer.contentEditable = 'plaintext-only';
  } catch (error) {
    answer.contentEditable = 'true';
  }

  // Bytes and characters, both ways through Mac OS Roman.
  const byteValues = Uint8Array.from({ length: 256 }, (_, i) => i);
  const macRoman = new TextDecoder('macintosh').decode(byteValues);
  const byteOf = new Map([...macRoman].map((character, byte) => [character, byte]));
  const encode = (text) => Array.from(text, (character) => byteOf.get(character));

  // The program's output as the screen shows it: its bytes as characters, no
  // control character but the line feed and the tab; the bell flashes the
  // screen instead.
  function decodeOutput(bytes) {
    let text = '';
    for (const byte of bytes) {
      if (byte === 0x07) {
        screen.classList.add('bell');
        setTimeout(() => screen.classList.remove('bell'), 200);
      } else if (byte >= 0x20 || byte === 0x0a || byte === 0x09) {
        text += macRoman[byte];
      }
    }
    return text;
  }

  // Text as the program can be given it: composed first (e with a combining
  // accent is é), and '?' where Mac OS Roman has no byte for a character. A
  // tab that arrives as text (pasted, dropped, committed) is handed over as a
  // terminal hands it over; the other control characters a terminal would act
  // on or drop, and DEL, never reach the program. (The Tab key itself moves
  // the focus on: it is never typed.)
  function fitToProgram(text) {
    let result = '';
    for (const character of text.normalize('NFC')) {
      if ((character < ' ' && character !== '\t') || character === '\x7f') continue;
      result += byteOf.has(character) ? character : '?';
    }
    return result;
  }

  // The transcript. What is written is shown once a frame, however often the
  // program writes, so a paste of many rockets costs a layout a frame rather
  // than one a write. Finished lines are sealed into blocks that are laid out
  // apart from the rest (contain: content), so typing into the answer, which
  // follows the last, unfinished line, lays out that line and not the whole
  // transcript; and past a terminal's scrollback the oldest blocks go, so
  // that a long session costs what a short one does.
  const linesPerBlock = 32;
  const scrollbackLines = 10000;
  const transcript = {
    pending: '',   // written, not yet shown
    unheard: '',   // of that, what a screen reader is to say
    frame: 0,      // the frame that will show it
    open: null,    // the block being filled: inline, right before the answer
    openLines: 0,
    sealed: [],    // [block, lines] of the finished blocks, oldest first
    sealedLines: 0,
    // The program's first screen, written into the page when it was built
    // so that it shows before the module has even compiled; as the program
    // writes the same text, it is taken as written. Of it, what the program
    // has yet to write.
    firstScreen: '',
    unwritten: '',
  };
  if (output.firstElementChild) {
    transcript.open = output.firstElementChild;
    transcript.firstScreen = transcript.unwritten = transcript.open.textContent;
    transcript.openLines = transcript.firstScreen.split('\n').length - 1;
  }

  // The screen follows the output, as a terminal does, only while the user
  // is at its end: scrolled back, or with output selected, it stays where
  // the user is until they type or scroll to the end again. Scroll anchoring
  // is off (page.css), so the screen moves only when it is scrolled: by the
  // user, or by toEnd, whose own scrolls are told apart by where they left it.
  const view = { follow: true, ours: -1 };
  function toEnd() {
    screen.scrollTop = screen.scrollHeight;
    view.ours = screen.scrollTop;
  }
  function followAgain() {
    view.follow = true;
    toEnd();
  }
  const atEnd = () => screen.scrollTop + screen.clientHeight >= screen.scrollHeight - 2;
  const outputSelected = () => {
    const selection = getSelection();
    return !selection.isCollapsed && output.contains(selection.anchorNode);
  };
  screen.addEventListener('scroll', () => {
    if (screen.scrollTop !== view.ours) view.follow = atEnd() && !outputSelected();
  });
  document.addEventListener('selectionchange', () => {
    if (outputSelected()) view.follow = false;
  });
  // What is shown can change height after it is written: a sealed block is
  // laid out again once it leaves the view (content-visibility), the screen
  // itself grows and shrinks with the viewport. Followed, the end stays in view.
  const keepAtEnd = new ResizeObserver(() => {
    if (view.follow) toEnd();
  });
  keepAtEnd.observe(screen);

  // heard: whether a screen reader says it. The echo of what the user typed
  // or pasted is shown and not said: the screen reader said each key as it
  // was typed, and saying the line again after Enter is saying it twice.
  function show(text, heard = true) {
    if (text === '') return;
    if (transcript.unwritten) text = writeFirstScreen(text, heard);
    transcript.pending += text;
    if (heard) transcript.unheard += text;
    // On an empty screen (a run's first words) there is nothing to batch
    // with and nothing to lay out again: shown at once, not a frame later,
    // which in WebKit while the page is loading can be several frames.
    if (!transcript.open && !transcript.sealed.length) showPending();
    else if (!transcript.frame) transcript.frame = requestAnimationFrame(showPending);
  }

  // Returns what of text is not already on the screen. Text other than the
  // first screen (which the program never writes, but a page must not show
  // what a program did not write) replaces it.
  function writeFirstScreen(text, heard) {
    const expected = transcript.unwritten;
    const length = Math.min(text.length, expected.length);
    if (text.slice(0, length) === expected.slice(0, length)) {
      transcript.unwritten = expected.slice(length);
      if (heard) transcript.unheard += text.slice(0, length);
      return text.slice(length);
    }
    const written = transcript.firstScreen.slice(0, transcript.firstScreen.length - expected.length);
    transcript.unwritten = '';
    transcript.open = null;
    output.replaceChildren();
    return written + text;
  }

  function appendToOpenBlock(text) {
    if (!transcript.open) {
      transcript.open = document.createElement('span');
      transcript.openLines = 0;
      output.append(transcript.open);
    }
    // A node for each frame's output: a screen reader announces what was added.
    transcript.open.append(document.createTextNode(text));
    transcript.openLines += text.split('\n').length - 1;
  }

  function showPending() {
    const text = transcript.pending;
    say(transcript.unheard);
    transcript.pending = '';
    transcript.unheard = '';
    transcript.frame = 0;
    const finished = text.lastIndexOf('\n') + 1;
    if (finished > 0) {
      appendToOpenBlock(text.slice(0, finished));
      if (transcript.openLines >= linesPerBlock) sealOpenBlock();
    }
    if (finished < text.length) appendToOpenBlock(text.slice(finished));
    if (view.follow) toEnd();
    nameAnswer();
  }

  // What a screen reader says goes to a live region of its own, a block a
  // frame, and not to the transcript: as the transcript grows inline around
  // the answer, Chromium reports all of its text as new at each change, and
  // a screen reader then reads the whole session again after every Enter.
  // Only the newest block is kept, so that reading the page through meets
  // each line once more at most, and the region costs nothing over a long
  // session.
  function say(text) {
    if (text.trim() === '') return;
    const block = document.createElement('div');
    // Orca takes a live region's text that is the same as the last as a
    // duplicate event and says nothing; a question asked again (after an
    // answer it refused) must be heard again, so a repeat differs by a blank.
    const last = spoken.lastChild;
    block.textContent = last && last.textContent === text ? `${text} ` : text;
    spoken.append(block);
    while (spoken.firstChild !== block) spoken.firstChild.remove();
  }

  // The answer box is named after the question it answers, so that coming
  // back to it says what to type: the unfinished last line (the prompt),
  // after the question it belongs to where the prompt stands on a line of
  // its own, as "(y/n) -> " does after "another rocket?".
  function nameAnswer() {
    const lines = (transcript.open ? transcript.open.textContent : '').split('\n');
    let name = lines.pop().trim();
    if (name.startsWith('(')) {
      const asked = lines.reverse().find((line) => line.includes('?'));
      if (asked) name = `${asked.slice(0, asked.indexOf('?') + 1)} ${name}`;
    }
    answer.setAttribute('aria-label', name || 'Your answer');
  }

  function sealOpenBlock() {
    transcript.open.className = 'lines';
    // The newest block is the one whose height may yet change in view.
    if (transcript.sealed.length) keepAtEnd.unobserve(transcript.sealed[transcript.sealed.length - 1][0]);
    keepAtEnd.observe(transcript.open);
    transcript.sealed.push([transcript.open, transcript.openLines]);
    transcript.sealedLines += transcript.openLines;
    transcript.open = null;
    while (transcript.sealedLines > scrollbackLines) {
      const [oldest, lines] = transcript.sealed.shift();
      oldest.remove();
      transcript.sealedLines -= lines;
    }
  }

  function clearTranscript() {
    cancelAnimationFrame(transcript.frame);
    Object.assign(transcript, {
      pending: '', unheard: '', frame: 0, open: null, openLines: 0, sealed: [], sealedLines: 0, unwritten: '',
    });
    output.replaceChildren();
    spoken.replaceChildren();
    followAgain();
  }

  // Served as the app (the site folder, with its manifest), the page has a
  // worker keep every file of the site, so that it opens with no network.
  // The one-file page, from disk or a web server, has no worker to ask for
  // and asks for none. A worker that cannot be had leaves the page as it is.
  function keepForUseOffline() {
    if (!('serviceWorker' in navigator) || !document.querySelector('link[rel="manifest"]')) return;
    // Trusted Types: the worker's address is the one script address the page
    // ever gives the browser.
    let address = 'service-worker.js';
    if (window.trustedTypes) {
      const policy = trustedTypes.createPolicy('quillora', {
        createScriptURL: (url) => {
          if (url !== 'service-worker.js') throw new TypeError(`not the app's worker: ${url}`);
          return url;
        },
      });
      address = policy.createScriptURL(address);
    }
    navigator.serviceWorker.register(address).catch(() => {});
  }

  function reportTrouble(message) {
    const paragraph = document.createElement('p');
    paragraph.className = 'trouble';
    paragraph.setAttribute('role', 'alert');
    paragraph.textContent = message;
    screen.after(paragraph);
  }

  // The module is compiled once, from the bytes inline in the page; each run
  // instantiates it afresh.
  const compiled = (() => {
    try {
      const text = document.getElementById('module').textContent.trim();
      let bytes;
      if (Uint8Array.fromBase64) {
        bytes = Uint8Array.fromBase64(text);
      } else {
        const binary = atob(text);
        bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
      }
      return WebAssembly.compile(bytes);
    } catch (error) {
      return Promise.reject(error);
    }
  })();
  // Compiling and instantiating can each fail; the page says so once, and
  // begins no run after that.
  let failed = false;
  function reportCannotStart(error) {
    if (failed) return;
    failed = true;
    reportTrouble('Quillora cannot start in this browser: it needs WebAssembly, which this browser ' +
                  `does not run here (${error && error.message ? error.message : error}). ` +
                  'A current Chrome, Edge, Firefox or Safari runs it.');
    answer.contentEditable = 'false';
    newRunButton.disabled = true;
  }
  compiled.catch(reportCannotStart);

  // The caret's place in the answer, as offsets into its text.
  function caretOffsets() {
    const selection = getSelection();
    const end = answer.textContent.length;
    if (!selection.rangeCount || !answer.contains(selection.anchorNode)) return [end, end];
    const range = selection.getRangeAt(0);
    const before = document.createRange();
    before.selectNodeContents(answer);
    before.setEnd(range.startContainer, range.startOffset);
    const start = before.toString().length;
    return [start, start + range.toString().length];
  }

  // The answer's text as typed: an engine may keep a line break as <br>, and
  // Firefox keeps a <br> at the end of its own, to hold the caret.
  function readAnswer() {
    let text = '';
    for (const node of answer.childNodes) {
      if (node.nodeType === Node.TEXT_NODE) text += node.data;
      else if (node.nodeName !== 'BR') text += `${node.textContent}\n`;
      else if (node !== answer.lastChild) text += '\n';
    }
    return text;
  }

  function setAnswer(text, at = text.length) {
    if (answer.textContent !== text || answer.firstElementChild) answer.textContent = text;
    if (document.activeElement !== answer) return;
    const node = answer.firstChild;
    if (node) getSelection().collapse(node, Math.min(at, text.length));
    else getSelection().collapse(answer, 0);
  }

  // One run of the program, with a console of its own: nothing typed for one
  // run reaches the next.
  class Run {
    constructor() {
      this.ready = [];        // bytes handed to the program but not yet read
      this.ended = false;     // Ctrl-D on an empty line: the next read gets end of input
      this.wake = null;       // resolves the read that is waiting, if one is
      this.over = false;      // ended by Ctrl-C or a new run: the module is abandoned
      this.paused = false;    // the program waits for Enter before it ends
      this.answered = false;  // ...and got it
      // The module's side of the console: the object src/console_web.cc
      // calls as Module.quillora (node-console.js is node's).
      // - read(fd, size): resolves to up to size bytes (a Uint8Array) once
      //   a line, or what Ctrl-D handed over, is there; to no bytes at the
      //   end of input (Ctrl-D on an empty line), after which reads wait
      //   again. The module is suspended (Asyncify) until it resolves.
      // - write(fd, bytes): shows the bytes (a view into the module's
      //   memory, used before returning) and returns how many it took: all.
      // - isConsole(): true. The program then pauses at the end of a run.
      // - discardTypeAhead(): the pause begins. What was typed ahead is
      //   dropped, and the next line read answers the pause.
      // - endRun(status): main has returned. A run whose pause was answered
      //   starts the next at once; any other ends with the page's own line.
      // - lastError: never set; the page's reads and writes do not fail.
      this.console = {
        read: async (fd, size) => {
          while (this.ready.length === 0 && !this.ended) {
            await new Promise((resolve) => { this.wake = resolve; });
            this.wake = null;
          }
          if (this.ready.length === 0) {
            this.ended = false;
            return new Uint8Array(0);
          }
          if (this.paused) this.answered = true;
          return Uint8Array.from(this.ready.splice(0, size));
        },
        write: (fd, bytes) => {
          if (!this.over) show(decodeOutput(bytes));
          return bytes.length;
        },
        isConsole: () => true,
        endRun: () => {
          if (run !== this) return;
          // A page has no window to close: the Enter that ends the pause
          // starts the next run at once.
          if (this.answered) newRun(); else offerNewRun();
        },
        discardTypeAhead: () => {
          this.ready = [];
          setAnswer('');
          this.paused = true;
        },
      };
    }

    // Hands bytes to the program, waking the read that waits for them.
    hand(bytes) {
      for (const byte of bytes) this.ready.push(byte);  // a long pasted line may be large
      if (this.wake) this.wake();
    }

    enter(line) {
      show(`${line}\n`, false);
      this.hand([...encode(line), 0x0a]);
    }

    endOfLine(line) {  // Ctrl-D: as a terminal does, the line so far, no line break
      if (line === '') {
        this.ended = true;
        if (this.wake) this.wake();
      } else {
        show(line, false);
        this.hand(encode(line));
      }
    }

    abandon() {
      this.over = true;
      if (run === this) run = null;
    }
  }

  let run = null;  // the run in progress

  function startRun() {
    // Without WebAssembly at all the module's script cannot even be called;
    // the failed compile says why.
    if (failed || typeof WebAssembly !== 'object') return;
    run = new Run();
    createQuillora({
      quillora: run.console,
      instantiateWasm(imports, receive) {
        compiled.then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => receive(instance))
          .catch(reportCannotStart);
        return {};
      },
      print: () => {},
      printErr: (text) => console.error(text),
    });
  }

  // After a run that did not end at the pause, the page offers another.
  function offerNewRun() {
    run = null;
    show('\n\n[Run ended: press Enter or New run for a new run]\n');
  }

  function newRun() {
    if (run) run.abandon();
    clearTranscript();
    setAnswer('');
    startRun();
  }

  // Takes typed or pasted text into the answer, with any line breaks in it
  // taken as Enter.
  function takeTyped(text, [start, end] = caretOffsets()) {
    followAgain();
    const current = answer.textContent;
    const lines = (current.slice(0, start) + text + current.slice(end)).split(/\r\n|\r|\n/);
    const after = current.length - end;
    const last = lines.pop();
    // The answer is emptied once, not once a line: each emptying moves the
    // caret, which can cost the browser a layout.
    if (lines.length) setAnswer('');
    for (const line of lines) {
      if (run) run.enter(fitToProgram(line)); else newRun();
    }
    const rest = fitToProgram(last);
    setAnswer(rest, Math.max(0, rest.length - after));
  }

  answer.addEventListener('keydown', (event) => {
    if (event.isComposing || event.altKey || event.metaKey) return;
    const key = event.key.toLowerCase();
    if (event.key === 'Enter' && !event.ctrlKey) {
      event.preventDefault();
      takeTyped('\n', [answer.textContent.length, answer.textContent.length]);
    } else if (event.ctrlKey && key === 'd') {
      event.preventDefault();
      if (run) {
        followAgain();
        const line = fitToProgram(answer.textContent);
        setAnswer('');
        run.endOfLine(line);
      }
    } else if (event.ctrlKey && key === 'c' && getSelection().isCollapsed) {
      // With text selected, Ctrl-C copies it, as everywhere else.
      event.preventDefault();
      if (run) {
        followAgain();
        show(`${fitToProgram(answer.textContent)}^C\n`, false);
        setAnswer('');
        run.abandon();
        offerNewRun();
      }
    }
  });
  // An insertion that could not be stopped, from its beforeinput event to its
  // input event.
  let uncancelled = null;
  // Line breaks that arrive as text (an input method or a phone keyboard
  // committing a word, a paste) are taken before the browser puts them in.
  answer.addEventListener('beforeinput', (event) => {
    if (composing) return;
    if (event.inputType === 'insertParagraph' || event.inputType === 'insertLineBreak') {
      event.preventDefault();
      takeTyped('\n');
      return;
    }
    const text = event.data ?? (event.dataTransfer && event.dataTransfer.getData('text/plain'));
    if (!text || !/[\r\n]/.test(text)) return;
    if (event.cancelable) {
      event.preventDefault();
      takeTyped(text);
    } else {
      // An input method's commit cannot be stopped, and what the browser
      // makes of a line break in it (Chromium adds one of its own to hold
      // the caret) is no answer: the text is taken as it was inserted.
      uncancelled = { text, before: answer.textContent, at: caretOffsets() };
      // Its input event comes in this same task, if the browser puts it in.
      setTimeout(() => { uncancelled = null; });
    }
  });
  // Fits whatever the browser did put into the answer to what the program can
  // be given, once any composition is over, and keeps the latest line in view.
  function fitAnswer(event) {
    if (uncancelled) {
      const { text, before, at } = uncancelled;
      uncancelled = null;
      answer.textContent = before;
      takeTyped(text, at);
    } else {
      fitBrowsersEdit(event);
    }
    followAgain();
  }

  function fitBrowsersEdit(event) {
    let raw = readAnswer();
    // Rubbing out never makes a line break. Firefox, when it rubs out the last
    // character, may leave a line feed of its own to hold the caret (in
    // pre-wrap text): that is no Enter.
    if (event && /^delete/.test(event.inputType || '')) raw = raw.replace(/[\r\n]/g, '');
    // Firefox may insert a character beyond the 16-bit range (an emoji) in
    // two halves: the first waits for the second, not to become a '?' alone.
    if (/[\ud800-\udbff]$/.test(raw)) return;
    if (!run && raw !== '') {
      setAnswer('');
    } else if (/[\r\n]/.test(raw)) {
      // As if what is before the caret had been typed into what is after it.
      const [at] = caretOffsets();
      answer.textContent = raw.slice(at);
      takeTyped(raw.slice(0, at), [0, 0]);
    } else if (fitToProgram(raw) !== raw || raw !== answer.textContent) {
      // The caret stays after what was typed or pasted, counted in what is
      // kept of the text before it.
      const [at] = caretOffsets();
      setAnswer(fitToProgram(raw), fitToProgram(raw.slice(0, at)).length);
    }
  }
  answer.addEventListener('input', (event) => {
    if (!event.isComposing && !composing) fitAnswer(event);
  });
  // An input method composes in the answer, as the browser shows it, and
  // what it commits is taken once, into the answer as it stood when the
  // composition began: what the browser made of the composition on the way
  // (a line break composed and then committed, a line break of its own to
  // hold the caret) is no answer of the user's.
  let composing = null;
  answer.addEventListener('compositionstart', () => {
    composing = { before: answer.textContent, at: caretOffsets() };
  });
  answer.addEventListener('compositionend', (event) => {
    if (!composing) return fitAnswer();
    const { before, at } = composing;
    composing = null;
    uncancelled = null;
    answer.textContent = before;
    takeTyped(event.data || '', at);
    followAgain();
  });

  // A tap anywhere on the screen gives the answer the keyboard (which opens a
  // phone's), unless it is selecting text to copy.
  function giveAnswerTheKeyboard() {
    answer.focus();
    setAnswer(answer.textContent);  // the caret at the end of the answer
  }
  screen.addEventListener('click', () => {
    if (getSelection().isCollapsed && document.activeElement !== answer) giveAnswerTheKeyboard();
  });
  // Keys typed while nothing that takes keys has the focus (after a click on
  // the heading, the instructions or the margin, or a selection of output)
  // are typed into the answer, not lost.
  const takesKeys = 'button, a, input, [tabindex], [contenteditable="true"], [contenteditable="plaintext-only"]';
  document.addEventListener('keydown', (event) => {
    const focused = document.activeElement;
    if (focused === answer || (focused && focused !== document.body && focused.matches(takesKeys))) return;
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
    if (event.key.length !== 1 && event.key !== 'Enter' && event.key !== 'Backspace') return;
    giveAnswerTheKeyboard();
  }, true);
  newRunButton.addEventListener('click', () => {
    newRun();
    answer.focus();
  });
  // A phone's keyboard shrinks the visual viewport: the latest line stays in view.
  if (window.visualViewport) {
    visualViewport.addEventListener('resize', () => {
      if (!view.follow) return;
      toEnd();
      answer.scrollIntoView({ block: 'nearest' });
    });
  }

  nameAnswer();
  startRun();
  answer.focus();
  keepForUseOffline();
})();
