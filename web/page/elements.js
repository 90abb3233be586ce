// The page's elements that the script works with. The script stands after
// them in the page, so they are there when it runs.
export const screen = document.getElementById('screen');
export const output = document.getElementById('output'); // what the program wrote
export const answer = document.getElementById('answer'); // what is being typed
export const spoken = document.getElementById('spoken'); // what a screen reader says
export const newRunButton = document.getElementById('new-run');
export const status = document.getElementById('status'); // the page's notes, said once
export const keptNote = document.getElementById('kept-note'); // why nothing is kept, if it is not
export const controls = {
  save: document.getElementById('save'),
  copy: document.getElementById('copy'),
  share: document.getElementById('share'),
  clear: document.getElementById('clear'),
  clearDialog: document.getElementById('clear-dialog'),
};
