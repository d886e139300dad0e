// Starts the game on the page: the service worker (offline play; it also isolates the page so the game's
// second thread can run), then the game's script. Pages without isolation reload once under the worker.
(() => {
  const status = document.getElementById("status");
  const say = (text) => {
    status.textContent = text;
  };
  window.Module = window.Module || {};
  Module.setStatus = (text) => {
    if (text) say(text.replace(/\(\d+\/\d+\)/, "").trim() || "Loading Tavlin…");
  };
  Module.onAbort = () => say("Tavlin stopped. Reload the page to play again.");
  Module.tavlinShowEnded = () => say("Tavlin has closed. Reload the page to play again.");

  // Keys and gestures that would scroll or zoom the page go to the game instead.
  const stop = (event) => event.preventDefault();
  for (const type of ["touchmove", "gesturestart", "gesturechange", "wheel"])
    document.addEventListener(type, stop, { passive: false });
  document.addEventListener("keydown", (event) => {
    if ((event.ctrlKey || event.metaKey) && ["+", "-", "=", "0"].includes(event.key)) event.preventDefault();
  });

  const start = () => {
    const script = document.createElement("script");
    script.src = "tavlin.js";
    script.onerror = () => say("Tavlin could not be loaded.");
    document.body.appendChild(script);
  };

  const worker = "serviceWorker" in navigator ? navigator.serviceWorker : null;
  if (worker) {
    worker.register("sw.js").catch((error) => console.warn("tavlin: no service worker: " + error));
  }
  if (window.crossOriginIsolated) {
    start();
  } else if (worker && !sessionStorage.getItem("tavlin-isolation-tried")) {
    // The worker adds the isolation headers to what it serves: once it controls the page, reload.
    sessionStorage.setItem("tavlin-isolation-tried", "1");
    say("Setting up Tavlin…");
    worker.ready.then(() => {
      if (worker.controller) location.reload();
      else worker.addEventListener("controllerchange", () => location.reload());
    });
  } else {
    say("This browser cannot run Tavlin here: it needs a secure page (https or localhost).");
  }
  if (window.crossOriginIsolated) sessionStorage.removeItem("tavlin-isolation-tried");
})();
