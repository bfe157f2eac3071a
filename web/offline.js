// Lets the browser keep the site for offline starts and add it to the home screen. Registered
// after the page has loaded, so the app's own files come first.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.warn('offline start unavailable: ' + error.message);
    });
  });
}
