// The page's elements that the script works with. The script stands after
// them in the page, so they are there when it runs.
export const screen = document.getElementById('screen');
export const output = document.getElementById('output'); // what the program wrote
export const answer = document.getElementById('answer'); // what is being typed
export const spoken = document.getElementById('spoken'); // what a screen reader says
export const newRunButton = document.getElementById('new-run');
