// page_grid.js -- the canvas laid on the screen's device pixel grid, so that every game pixel is a whole square of device pixels at any ratio.
// A pre-js of the browser build, before page.js, which calls show() when it
// presents a frame of a new size.
//
// At a ratio such as 2.625 a CSS pixel is no whole number of device
// pixels: a canvas centred by the page's layout starts between two device
// pixels, and its CSS size, rounded by the browser, comes out a device pixel
// more or less than asked. So the canvas is placed by hand: its corner at a
// whole device pixel (counted from the window's corner), its CSS size the
// device pixels asked for over the ratio; where the browser reports the
// device pixels it gave the canvas (ResizeObserver's
// device-pixel-content-box), a size that came out different is corrected.
var tolvaneGrid = (function () {
  var canvas = document.getElementById("game");
  var stage = document.getElementById("stage");
  var wanted = { width: 0, height: 0 };  // device pixels
  var correction = { width: 0, height: 0 };  // device pixels added to the CSS size, from the browser's report
  var grid = { seen: null, corrected: 0 };

  function place() {
    if (!wanted.width || !wanted.height) return;
    var ratio = window.devicePixelRatio || 1;
    var room = stage.getBoundingClientRect();
    // The corner on a whole device pixel, the canvas centred in the stage.
    var left = Math.round((room.left + (room.width - wanted.width / ratio) / 2) * ratio);
    var top = Math.round((room.top + (room.height - wanted.height / ratio) / 2) * ratio);
    canvas.style.left = left / ratio - room.left + "px";
    canvas.style.top = top / ratio - room.top + "px";
    canvas.style.width = (wanted.width + correction.width) / ratio + "px";
    canvas.style.height = (wanted.height + correction.height) / ratio + "px";
  }

  // The browser's own count of the canvas's device pixels, where it gives one.
  if (typeof ResizeObserver != "undefined") {
    var observer = new ResizeObserver(function (entries) {
      var entry = entries[entries.length - 1];
      var box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      if (!box || !wanted.width) return;
      grid.seen = { width: box.inlineSize, height: box.blockSize };
      var dw = wanted.width - box.inlineSize, dh = wanted.height - box.blockSize;
      // A pixel or two is the browser's rounding; more is a size not yet laid out.
      if ((dw || dh) && Math.abs(dw) <= 2 && Math.abs(dh) <= 2 && grid.corrected < 8) {
        correction.width += dw;
        correction.height += dh;
        grid.corrected++;
        place();
      }
    });
    try { observer.observe(canvas, { box: "device-pixel-content-box" }); } catch (e) {}
  }
  // After the page's own resize handlers have laid the keypad out anew.
  addEventListener("resize", function () { requestAnimationFrame(place); });

  return {
    // The canvas is to be width x height device pixels.
    show: function (width, height) {
      if (wanted.width === width && wanted.height === height) return;
      wanted.width = width;
      wanted.height = height;
      correction.width = 0;
      correction.height = 0;
      grid.corrected = 0;
      place();
    },
    place: place,
    grid: grid,
  };
})();
