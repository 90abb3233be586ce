// How the page starts: the one path from what the page holds when its script
// comes to the machine's first state. What this tab kept (kept.js) comes
// back: its screen, its run in progress, its life, and the lines it kept
// typed ahead, as they were; or, with nothing kept, the program's first
// screen as the page was built with it is the screen. Then what was typed
// before the script came is taken as typed, line by line: what the lines
// typed ahead show beyond the kept ones, and the answer box's text (the kept
// answer among it: the small script after the screen, kept-screen.js, put
// the kept answer and lines back on the page for the person to go on with).
import { aheadText } from './lines.js';
import { createMachine, dispatch } from './machine.js';
import { adoptFirstScreen } from './screen.js';

// kept: what readKept found (or null); firstScreen: the first screen's text,
// where nothing was kept; typed: { ahead, answer }, the text of the lines
// typed ahead and of the answer box as the page shows them. Returns the
// machine and the effects that make the page show its state.
export function startUp({ kept, firstScreen, typed: { ahead, answer } }) {
  const machine = createMachine();
  const effects = [];
  let raw = ahead + answer;
  if (kept) {
    const { screen, run, life } = kept;
    // The kept lines, if the page still shows them before what was typed
    // since (it does unless the small script did not run).
    const shown = aheadText(kept.early);
    const early = ahead.startsWith(shown) ? kept.early : [];
    if (early.length) raw = ahead.slice(shown.length) + answer;
    effects.push(...dispatch(machine, { type: 'restore', kept: { screen, run, life, early } }));
  } else {
    adoptFirstScreen(machine.screen, firstScreen);
  }
  effects.push(...dispatch(machine, { type: 'script', raw }));
  return { machine, effects };
}
