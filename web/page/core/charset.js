// Bytes and characters, both ways through Mac OS Roman, the character set
// the program's texts are written in: one byte, one character.

const byteValues = Uint8Array.from({ length: 256 }, (_, i) => i);
export const macRoman = new TextDecoder('macintosh').decode(byteValues);
const byteOf = new Map([...macRoman].map((character, byte) => [character, byte]));
// Each character's byte, '?' where Mac OS Roman has none.
export const encode = (text) => Array.from(text, (character) => byteOf.get(character) ?? 0x3f);

// The program's output as the screen shows it: its bytes as characters, no
// control character but the line feed and the tab; the bell rings
// (ringBell is called) instead.
export function decodeOutput(bytes, ringBell = () => {}) {
  let text = '';
  for (const byte of bytes) {
    if (byte === 0x07) {
      ringBell();
    } else if (byte >= 0x20 || byte === 0x0a || byte === 0x09) {
      text += macRoman[byte];
    }
  }
  return text;
}

// Whether a typed character reaches the program. A tab that arrives as text
// (pasted, dropped, committed) is handed over as a terminal hands it over;
// the other control characters a terminal would act on or drop, and DEL,
// never reach the program. (The Tab key itself moves the focus on: it is
// never typed.)
export const reachesProgram = (character) => (character >= ' ' || character === '\t') && character !== '\x7f';

// Text as the program can be given it: composed first (e with a combining
// accent is é), and '?' where Mac OS Roman has no byte for a character.
export function fitToProgram(text) {
  let result = '';
  for (const character of text.normalize('NFC')) {
    if (reachesProgram(character)) result += byteOf.has(character) ? character : '?';
  }
  return result;
}
