// page_install.js -- the page as an installed game: the service worker that keeps it for playing offline, and fullscreen in the player's orientation (the keypad's button, and the first tap of an installed game).
// A pre-js of the browser build, before page.js.
var tolvaneInstall = (function () {
  var install = { worker: "none", error: null };

  // The service worker (sw.js, written by the build) keeps every file of
  // this build; browsers give one only to a page served over HTTPS or from
  // this computer.
  if ("serviceWorker" in navigator && window.isSecureContext) {
    install.worker = "registering";
    navigator.serviceWorker.register("sw.js").then(function (registration) {
      install.worker = "registered";
      return navigator.serviceWorker.ready;
    }).then(function () {
      install.worker = "ready";
    }).catch(function (error) {
      install.worker = "failed";
      install.error = error.message;
      console.warn("this page cannot be kept for playing offline: " + error.message);
    });
  }

  // Fullscreen, then the orientation the phone is held in, where the
  // browser lets a page keep it (most do only in fullscreen).
  function fullscreen() {
    var root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: "hide" }).then(function () {
      var orientation = screen.orientation;
      if (orientation && orientation.lock) orientation.lock(orientation.type).catch(function () {});
    }).catch(function () {});
  }
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else fullscreen();
  }

  var button = document.getElementById("fullscreen");
  if (button) {
    if (!document.documentElement.requestFullscreen) button.hidden = true;
    button.addEventListener("pointerup", function (event) { event.preventDefault(); toggleFullscreen(); });
    button.addEventListener("contextmenu", function (event) { event.preventDefault(); });
  }
  // Started from the home screen, the game goes fullscreen at the first
  // touch (a page may ask only during one).
  if (matchMedia("(display-mode: standalone)").matches) {
    addEventListener("pointerup", fullscreen, { once: true, capture: true });
  }

  return { state: install, toggleFullscreen: toggleFullscreen };
})();
