// What the page keeps on the device (its local and session storage), as the
// tests reach it: forgotten between scenarios, so that each starts as a
// first visit, and read as the page stored it.
'use strict';

// Forgets everything, now and once more as the page is left: the page
// keeps what it shows when it is hidden or left, and this runs after it.
const forgetKept = (page) =>
  page.evaluate(() => {
    const forget = () => {
      localStorage.clear();
      sessionStorage.clear();
    };
    forget();
    addEventListener('pagehide', forget);
    return true;
  });

module.exports = { forgetKept };
