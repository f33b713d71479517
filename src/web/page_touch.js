// page_touch.js -- fingers on the map: a drag pans it, a pinch zooms it (by the map's own keys, in the game), a tap still leaves it.
// A pre-js of the browser build, before page.js: its listeners on the
// canvas run first, and while the map is shown they keep a finger from
// page.js, which would send it to the game as a tap at once.
var tolvaneTouch = (function () {
  var canvas = document.getElementById("game");
  var fingers = new Map();  // pointerId -> { x, y } in CSS pixels
  var gesture = null;  // { kind: "tap" | "pan" | "pinch" | "over", ... } while a finger is down
  // A finger that moves less than this (CSS pixels) before it lifts is a tap.
  var kTapSlop = 10;
  var touch = { taps: 0, pans: 0, pinches: 0 };

  function mapShown() { return Module.calledRun && typeof _tolvane_map_shown == "function" && _tolvane_map_shown() === 1; }
  function devicePixels(css) { return Math.round(css * (window.devicePixelRatio || 1)); }
  function spread() {
    var two = Array.from(fingers.values());
    return Math.hypot(two[0].x - two[1].x, two[0].y - two[1].y);
  }

  canvas.addEventListener("pointerdown", function (event) {
    if (event.pointerType !== "touch" || (!gesture && !mapShown())) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
    fingers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (fingers.size === 1) {
      gesture = { kind: "tap", x: event.clientX, y: event.clientY };
      _tolvane_map_begin();
    } else if (fingers.size === 2) {
      gesture = { kind: "pinch", spread: spread() };
      _tolvane_map_begin();
      touch.pinches++;
    }
  });

  canvas.addEventListener("pointermove", function (event) {
    var finger = fingers.get(event.pointerId);
    if (!finger) return;
    event.stopImmediatePropagation();
    finger.x = event.clientX;
    finger.y = event.clientY;
    if (gesture.kind === "tap" && Math.hypot(finger.x - gesture.x, finger.y - gesture.y) > kTapSlop) {
      gesture.kind = "pan";
      touch.pans++;
    }
    if (gesture.kind === "pan") {
      _tolvane_map_pan(devicePixels(finger.x - gesture.x), devicePixels(finger.y - gesture.y));
    } else if (gesture.kind === "pinch" && fingers.size === 2) {
      _tolvane_map_pinch(devicePixels(gesture.spread), devicePixels(spread()));
    }
  });

  function lift(event) {
    if (!fingers.has(event.pointerId)) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    fingers.delete(event.pointerId);
    if (fingers.size > 0) {
      // One finger left of a pinch: it does nothing until it lifts too.
      gesture.kind = "over";
      return;
    }
    if (gesture.kind === "tap" && event.type === "pointerup" && Module.calledRun) {
      // The tap the finger held back, where it went down: a line of the key
      // help, or back to aiming.
      var box = canvas.getBoundingClientRect();
      _tolvane_map_tap(Math.floor(gesture.x - box.left), Math.floor(gesture.y - box.top));
      touch.taps++;
    }
    gesture = null;
  }
  canvas.addEventListener("pointerup", lift);
  canvas.addEventListener("pointercancel", lift);

  return touch;
})();
