// keep.js -- what the page does so that nothing is lost: the save folder in IndexedDB (timed, reported), one tab at a time, the hole kept when the page is hidden or left.
// Runs in the module's own scope before page.js; page.js mounts the save
// folder through mountSaves and writes it through persist.
var tolvaneKeep = (function () {
  // A store that does not answer in this long is given up, and said so.
  var kOpenMs = 5000;
  var kWriteMs = 8000;
  // How often the page looks for a new lie to keep (the game keeps it
  // itself when it is left; this covers a tab the browser drops unasked).
  var kLookMs = 1000;
  var keep = { kept: false, why: "", saves: 0, saveErrors: 0, otherTab: false, notice: "" };

  // One line over the page, until something better can be said.
  function notice(text) {
    keep.notice = text;
    var box = document.getElementById("notice");
    if (!box) {
      box = document.createElement("div");
      box.id = "notice";
      box.setAttribute("role", "status");
      box.style.cssText = "position:fixed;left:0;right:0;top:0;padding:8px 12px;background:rgba(80,20,0,.85);" +
                          "color:#fff;text-align:center;font:14px/1.3 system-ui,sans-serif;z-index:10";
      document.body.appendChild(box);
    }
    box.textContent = text;
    box.hidden = text === "";
  }

  function withoutStorage(why) {
    keep.kept = false;
    keep.why = why;
    notice(why === "another tab" ? "Tolvane is open in another tab" : "Progress will not be kept: " + why + ".");
  }

  // Before the game starts (a run dependency holds it): this tab's claim on
  // the saves, then the store read back. Every way it can fail ends in a
  // game that plays, with the reason on the screen.
  function mountSaves() {
    FS.mkdir("/save");
    addRunDependency("saves");
    var settled = false;
    function done() {
      if (settled) return;
      settled = true;
      removeRunDependency("saves");
    }
    function openStore() {
      var store = null;
      try { store = window.indexedDB; } catch (e) { store = null; }
      if (!store) {
        withoutStorage("this browser gives the page no storage (IndexedDB is off or missing)");
        done();
        return;
      }
      FS.mount(IDBFS, {}, "/save");
      var timer = setTimeout(function () {
        withoutStorage("the browser's storage did not answer");
        done();
      }, kOpenMs);
      try {
        FS.syncfs(true, function (error) {
          clearTimeout(timer);
          if (settled) return;
          if (error) withoutStorage("the browser's storage cannot be read");
          else keep.kept = true;
          done();
        });
      } catch (e) {
        clearTimeout(timer);
        withoutStorage("the browser's storage cannot be read");
        done();
      }
    }
    // One game to a save: a second tab plays, but writes nothing.
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request("tolvane-saves", { ifAvailable: true }, function (lock) {
        if (!lock) {
          keep.otherTab = true;
          withoutStorage("another tab");
          done();
          return;
        }
        openStore();
        return new Promise(function () {});  // held while the page lives
      }).catch(function () { openStore(); });
    } else {
      openStore();
    }
  }

  // After every save: written through in the background. A write that fails
  // or does not answer is said on the screen, and the next one is not kept
  // waiting behind it.
  var writing = false, writeAgain = false;
  function persist() {
    if (!keep.kept) return;
    if (writing) { writeAgain = true; return; }
    writing = true;
    var finished = false;
    function finish(error) {
      if (finished) return;
      finished = true;
      writing = false;
      if (error) {
        keep.saveErrors++;
        console.warn("the game could not be saved: " + error);
        notice("The game could not be saved: " + error + ".");
      } else {
        keep.saves++;
        if (keep.notice.indexOf("The game could not be saved") === 0) notice("");
      }
      if (writeAgain) { writeAgain = false; persist(); }
    }
    var timer = setTimeout(function () { finish("the browser's storage did not answer (is it full?)"); }, kWriteMs);
    try {
      FS.syncfs(false, function (error) {
        clearTimeout(timer);
        finish(error ? "the browser's storage refused it (" + (error.message || error.name || error) + ")" : null);
      });
    } catch (e) {
      clearTimeout(timer);
      finish("the browser's storage refused it (" + e.message + ")");
    }
  }

  // Hidden or left: the meter and the flight hold, the hole is kept.
  var started = false;
  function leave() { if (started) _tolvane_leave(); }
  function visibility() {
    if (!started) return;
    _tolvane_away(document.hidden ? 1 : 0);
    if (document.hidden) leave();
  }
  document.addEventListener("visibilitychange", visibility);
  addEventListener("pagehide", leave);
  var lastLie = "";
  function lookForANewLie() {
    if (!started || _tolvane_info(0) !== 6) return;  // aiming
    var lie = _tolvane_info(2) + "/" + _tolvane_info(3);
    if (lie === lastLie) return;
    lastLie = lie;
    if (_tolvane_info(3) > 0) leave();
  }
  keep.start = function () {
    started = true;
    visibility();
    setInterval(lookForANewLie, kLookMs);
  };

  keep.mountSaves = mountSaves;
  keep.persist = persist;
  return keep;
})();
