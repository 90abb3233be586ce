// The controls for what the screen holds: Save (a text file), Copy (the
// clipboard), Share (the phone's share sheet, shown only where the browser
// has one) and Clear (after a question). Each says what it did once, in the
// page's notes (notes.js), which screen readers hear. text() gives the screen as a file's text
// (core/saved-text.js); clear() forgets what is kept and starts afresh.
import { savedName } from './core/saved-text.js';
import { controls } from './elements.js';
import { tell } from './notes.js';

function save(text) {
  const name = savedName(new Date());
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  tell(`Saved the screen as ${name}.`);
}

// The clipboard's own API where the page may use it; otherwise the older
// way, a selection copied, which a page opened from disk is allowed.
async function copy(text) {
  try {
    await navigator.clipboard.writeText(text);
  } catch (error) {
    if (!copiedBySelection(text)) {
      tell('The browser did not let the page copy: select the screen and copy it instead.');
      return;
    }
  }
  tell('Copied the screen.');
}
function copiedBySelection(text) {
  const holder = document.createElement('textarea');
  holder.value = text;
  holder.setAttribute('readonly', '');
  holder.style.position = 'fixed';
  holder.style.opacity = '0';
  document.body.append(holder);
  holder.select();
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch (error) {
    copied = false;
  }
  holder.remove();
  controls.copy.focus();
  return copied;
}

const canShare = () =>
  typeof navigator.share === 'function' &&
  (typeof navigator.canShare !== 'function' || navigator.canShare({ title: 'Quillora', text: 'x' }));

async function share(text) {
  try {
    await navigator.share({ title: 'Quillora: parachute sizes', text });
    tell('Shared the screen.');
  } catch (error) {
    tell(
      error && error.name === 'AbortError'
        ? 'Nothing was shared.'
        : 'The browser could not share the screen.',
    );
  }
}

export function useControls({ text, clear }) {
  controls.share.hidden = !canShare();
  controls.save.addEventListener('click', () => save(text()));
  controls.copy.addEventListener('click', () => copy(text()));
  controls.share.addEventListener('click', () => share(text()));
  const dialog = controls.clearDialog;
  controls.clear.addEventListener('click', () => {
    if (typeof dialog.showModal === 'function') {
      dialog.returnValue = '';
      dialog.showModal();
    } else if (window.confirm(document.getElementById('clear-question').textContent)) {
      cleared();
    }
  });
  dialog.addEventListener('close', () => {
    if (dialog.returnValue === 'clear') cleared();
  });
  function cleared() {
    clear();
    tell('Cleared: a new run has begun.');
  }
}
