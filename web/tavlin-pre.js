// The page's side of the game (run before the program starts): the data folder in IndexedDB, the lock that
// keeps a second tab from writing it, audio unlocked by the first touch, and the frame timings.
if (typeof document !== "undefined") {
  const dataFolder = "/data";
  const page = (window.tavlin = window.tavlin || {});
  page.frames = [];         // [time of the frame's end, milliseconds it took], the newest last
  page.firstFrameAt = null; // performance.now() when the first frame was drawn
  page.syncs = 0;           // writes of the data folder to IndexedDB finished
  page.syncErrors = 0;
  page.holdsDataFolder = null;
  const kKeptFrames = 3600;

  // The page's own script may ask for the whole log on the console (tests wait on its lines); nothing
  // else is taken from it.
  const verbose = Array.isArray(Module["tavlinArguments"]) && Module["tavlinArguments"].includes("--verbose");
  Module["arguments"] = ["--data-dir", dataFolder, "--resources", "/Resources"].concat(verbose ? ["--verbose"] : []);
  Module["canvas"] = document.getElementById("canvas");
  Module["print"] = (text) => console.log(text);
  Module["printErr"] = (text) => console.warn(text);

  Module["tavlinFrameDone"] = (milliseconds) => {
    const now = performance.now();
    if (page.firstFrameAt === null) {
      page.firstFrameAt = now;
      document.body.classList.add("running");
    }
    page.frames.push([now, milliseconds]);
    if (page.frames.length > kKeptFrames) page.frames.splice(0, page.frames.length - kKeptFrames);
  };
  Module["tavlinEnded"] = () => {
    document.body.classList.add("ended");
    if (Module["tavlinShowEnded"]) Module["tavlinShowEnded"]();
  };

  // Every change of the data folder is written through to IndexedDB in the format IDBFS reads back at
  // the next start: the paths changed since the last write, each stored as it is now or deleted.
  const changed = new Set();
  let flushQueued = false;
  const inDataFolder = (path) => typeof path === "string" && path.startsWith(dataFolder + "/");
  function noteChange(path) {
    if (!inDataFolder(path)) return;
    changed.add(path);
    if (!flushQueued) {
      flushQueued = true;
      queueMicrotask(flushData);
    }
  }
  function flushData() {
    flushQueued = false;
    if (page.holdsDataFolder !== true || changed.size === 0) return;
    const db = IDBFS.dbs[dataFolder];
    if (!db) {
      FS.syncfs(false, syncDone);
      changed.clear();
      return;
    }
    const transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    for (const path of changed) {
      let entry = null;
      IDBFS.loadLocalEntry(path, (error, found) => {
        entry = error ? null : found;
      });
      if (entry) store.put(entry, path);
      else store.delete(path);
    }
    changed.clear();
    transaction.oncomplete = () => syncDone(null);
    transaction.onerror = (event) => {
      event.preventDefault();
      syncDone(transaction.error || "write failed");
      FS.syncfs(false, syncDone);
    };
    if (transaction.commit) transaction.commit();
  }
  function syncDone(error) {
    if (error) {
      page.syncErrors++;
      console.warn("tavlin: the data folder could not be written to IndexedDB: " + error);
    } else {
      page.syncs++;
    }
  }
  page.flushData = flushData;

  function watchDataFolder() {
    const wrap = (name, paths) => {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        for (const path of paths(arguments)) noteChange(path);
        return result;
      };
    };
    wrap("write", (args) => [args[0] && args[0].path]);
    wrap("rename", (args) => [args[0], args[1]]);
    wrap("unlink", (args) => [args[0]]);
    wrap("mkdir", (args) => [args[0]]);
    wrap("rmdir", (args) => [args[0]]);
    wrap("truncate", (args) => [args[0]]);
  }

  // The tab that holds this lock owns the data folder until it closes; another tab is told it is in use.
  function takeDataFolder() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks
        .request("tavlin-data-folder", { ifAvailable: true }, (lock) => {
          resolve(lock !== null);
          return lock === null ? undefined : new Promise(() => {});
        })
        .catch(() => resolve(true));
    });
  }

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(() => {
    addRunDependency("tavlin-data-folder");
    FS.mkdir(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    takeDataFolder().then((held) => {
      page.holdsDataFolder = held;
      Module["tavlinHoldsDataFolder"] = held;
      FS.syncfs(true, (error) => {
        if (error) console.warn("tavlin: the saved data folder could not be read: " + error);
        watchDataFolder();
        removeRunDependency("tavlin-data-folder");
      });
    });
  });

  // Browsers start audio only after a gesture: the first touch, click or key resumes it.
  const unlockAudio = () => {
    const context = Module["SDL2"] && Module["SDL2"].audioContext;
    if (context && context.state === "suspended") context.resume();
    if (!context || context.state === "running") {
      for (const type of ["touchend", "pointerup", "keydown"]) window.removeEventListener(type, unlockAudio, true);
    }
  };
  for (const type of ["touchend", "pointerup", "keydown"]) window.addEventListener(type, unlockAudio, true);

  // A page being hidden or closed gets no more frames: the game saves what is in progress at once.
  const pageHidden = () => {
    if (Module["_tavlin_page_hidden"] && page.firstFrameAt !== null) Module["_tavlin_page_hidden"]();
    flushData();
  };
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") pageHidden();
  });
  window.addEventListener("pagehide", pageHidden);
}
