// Served as the app (the site folder, with its manifest), the page has a
// worker keep every file of the site, so that it opens with no network.
// The one-file page, from disk or a web server, has no worker to ask for
// and asks for none. A worker that cannot be had leaves the page as it is.
export function keepForUseOffline() {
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
