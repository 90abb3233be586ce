// Starts a new run on the page (its New run button) whose reads are watched:
// window.handed collects the bytes the program is handed, window.readsBegun
// counts its reads, window.waiting tells whether one waits for input now, and
// window.runs counts the runs begun since. The page calls createQuillora anew
// for each run, so the watch is put around it.
'use strict';

async function startWatchedRun(page) {
  await page.evaluate(() => {
    const create = window.createQuillora;
    Object.assign(window, { handed: [], readsBegun: 0, waiting: false, runs: 0 });
    window.createQuillora = (options) => {
      window.runs += 1;
      const { read } = options.quillora;
      options.quillora.read = async (fd, size) => {
        window.readsBegun += 1;
        window.waiting = true;
        const got = await read(fd, size);
        window.waiting = false;
        window.handed.push(...got);
        return got;
      };
      return create(options);
    };
  });
  await page.click('#new-run');
}

module.exports = { startWatchedRun };
