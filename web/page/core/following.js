// Whether the screen follows the output, as a terminal's does: only while the
// reader is at its end. Scrolled back, or with output selected, it stays where
// the reader is until they type or scroll to the end again.

// Where the screen stands: its scrollTop (top), clientHeight (height) and
// scrollHeight, and whether output is selected.
export const atEnd = ({ top, height, scrollHeight }) => top + height >= scrollHeight - 2;

// view: { follow, seen }, seen being the last place the screen was judged at.
// Each place it is scrolled to, but the page's own scrolls to the end (which
// set seen), is judged once, as the page first sees it: it lets the screen go
// unless it is at the end. Returns the view as it now stands.
export function judged(view, place) {
  if (place.top === view.seen) return view;
  return { follow: atEnd(place) && !place.selected, seen: place.top };
}

// How far to scroll the screen (its visible part: view, { top, bottom }) to
// keep in view a line the reader chose (their selection: line, { top,
// bottom }) when the screen's height changes, as a phone's keyboard opens:
// nothing while it is in view, else just enough to show it, its top first.
export function scrollToShow(line, view) {
  if (line.top >= view.top && line.bottom <= view.bottom) return 0;
  if (line.top < view.top) return line.top - view.top;
  return Math.min(line.bottom - view.bottom, line.top - view.top);
}
