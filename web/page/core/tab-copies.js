// Which kept copies of runs stay on the device. Each tab keeps its runs under
// an id of its own; a tab that goes (closed, or discarded by the phone and
// never brought back) leaves its copy behind, which the browser gives back
// with the tab if it is reopened. So the copies of the few tabs written most
// recently stay, and those of older closed tabs go first. A copy stays
// always if its tab is open, or if it is the last writer's (a tab opened
// afresh starts from it).
export const closedCopiesKept = 3;

// copies: [{ id, written }] (written: when it was last kept, in ms, or 0
// where unknown); open: the ids of the open tabs; last: the last writer's
// id. Returns the ids of the copies to drop, oldest first (copies written at
// the same time, in the order given).
export function copiesToDrop({ copies, open, last, keep = closedCopiesKept }) {
  const closed = copies
    .filter(({ id }) => !open.includes(id) && id !== last)
    .sort((a, b) => b.written - a.written);
  return closed
    .slice(keep)
    .reverse()
    .map(({ id }) => id);
}
