// page.js -- the page's side of the browser build: options, fetched files, the canvas, keys, taps, the keypad and sound.
// Runs in the module's own scope (before the game starts), so the file
// system (FS, IDBFS) and the game's exported calls are at hand.
var Module = typeof Module != "undefined" ? Module : {};

var tolvanePage = (function () {
  var params = new URLSearchParams(location.search);
  var app = document.getElementById("app");
  var stage = document.getElementById("stage");
  var canvas = document.getElementById("game");
  var context = canvas.getContext("2d", { alpha: false });
  var touchScreen = navigator.maxTouchPoints > 0 && matchMedia("(pointer: coarse)").matches;
  var touchOnly = touchScreen && matchMedia("(hover: none)").matches;
  var device = params.get("device") === "pocketpc" || params.get("device") === "keypad" ? params.get("device")
             : touchOnly ? "pocketpc" : "keypad";
  var showKeypad = params.has("keypad") ? params.get("keypad") !== "0" : touchScreen;
  var replayFile = null, scriptFile = null;
  var started = false;
  var page = { notes: [], cuesAsked: [], cuesHeard: [], endedMessage: null };
  var frame = null;  // the ImageData over the frame's bytes

  // The game's code comes in two builds: with WebAssembly's vector
  // instructions (index.wasm) and without (index-nosimd.wasm), for
  // browsers that lack them; the smallest module using one tells which.
  // ?simd=0 asks for the one without.
  var vectorTest = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0,
                                   65, 0, 253, 15, 253, 98, 11]);
  var vectors = params.get("simd") !== "0" && WebAssembly.validate(vectorTest);
  page.wasm = vectors ? "index.wasm" : "index-nosimd.wasm";
  Module.locateFile = function (path, prefix) { return prefix + (path === "index.wasm" ? page.wasm : path); };

  function text(value) {
    var size = lengthBytesUTF8(value) + 1;
    var pointer = _malloc(size);
    stringToUTF8(value, pointer, size);
    return pointer;
  }

  // The keypad's place follows the screen's shape: under the game when it
  // is taller than wide, beside it otherwise.
  function layOut() {
    app.classList.toggle("touch", showKeypad);
    app.classList.toggle("wide-screen", innerWidth > innerHeight);
  }
  layOut();

  function roomChanged() {
    layOut();
    if (started) _tolvane_room(page.room.width(), page.room.height());
  }
  addEventListener("resize", roomChanged);
  addEventListener("orientationchange", roomChanged);

  // Sound: Web Audio, allowed only after a gesture; the five cues are decoded once.
  var AudioContextKind = window.AudioContext || window.webkitAudioContext;
  var audio = null, buffers = {}, playing = null;
  function startAudio() {
    if (audio || !AudioContextKind) return;
    audio = new AudioContextKind();
    ["music", "swing", "hit", "water", "incup"].forEach(function (name) {
      var bytes;
      try { bytes = FS.readFile("/data/" + name); } catch (e) { return; }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      audio.decodeAudioData(copy).then(function (buffer) { buffers[name] = buffer; },
                                       function () { console.warn("the sound " + name + " cannot be played here"); });
    });
    if (audio.state === "suspended") audio.resume();
  }
  ["pointerdown", "keydown", "touchend"].forEach(function (kind) {
    addEventListener(kind, startAudio, { capture: true, passive: true });
  });

  function playSound(name) {
    if (!AudioContextKind) return false;
    page.cuesAsked.push(name);
    if (audio && buffers[name]) {
      if (playing) { try { playing.stop(); } catch (e) {} }
      playing = audio.createBufferSource();
      playing.buffer = buffers[name];
      playing.connect(audio.destination);
      playing.start();
      page.cuesHeard.push(name);
    }
    return true;
  }

  // Keys: the document's, by the game's table; what it does not take stays the browser's.
  function key(event, down) {
    if (!started) return;
    var k = text(event.key || ""), c = text(event.code || "");
    var taken = _tolvane_key(k, c, down ? 1 : 0, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0, event.metaKey ? 1 : 0);
    _free(k);
    _free(c);
    if (taken) event.preventDefault();
    if (taken === 2) {
      if (document.fullscreenElement) document.exitFullscreen();
      else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(function () {});
    }
  }
  addEventListener("keydown", function (e) { key(e, true); });
  addEventListener("keyup", function (e) { key(e, false); });

  // The stylus: a mouse's left button or a finger on the canvas.
  function stylus(event, down) {
    if (!started || (event.pointerType === "mouse" && event.button !== 0)) return;
    event.preventDefault();
    var box = canvas.getBoundingClientRect();
    if (down) { try { canvas.setPointerCapture(event.pointerId); } catch (e) {} }
    _tolvane_stylus(Math.floor(event.clientX - box.left), Math.floor(event.clientY - box.top), down ? 1 : 0);
  }
  canvas.addEventListener("pointerdown", function (e) { stylus(e, true); });
  canvas.addEventListener("pointerup", function (e) { stylus(e, false); });
  canvas.addEventListener("pointercancel", function (e) { stylus(e, false); });
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  // The keypad: each button holds its key while pressed.
  document.querySelectorAll(".pad button[data-code]").forEach(function (button) {
    var code = Number(button.dataset.code);
    function press(e) {
      e.preventDefault();
      if (!started || button.classList.contains("down")) return;
      button.classList.add("down");
      try { button.setPointerCapture(e.pointerId); } catch (err) {}
      _tolvane_pad(code, 1);
    }
    function release(e) {
      e.preventDefault();
      if (!button.classList.contains("down")) return;
      button.classList.remove("down");
      if (started) _tolvane_pad(code, 0);
    }
    button.addEventListener("pointerdown", press);
    button.addEventListener("pointerup", release);
    button.addEventListener("pointercancel", release);
    button.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  });

  // Storage: the save folder lives in IndexedDB, read back before the game
  // starts and written through after every save (keep.js).
  var persistSaves = tolvaneKeep.persist;
  Object.defineProperty(page, "saves", { get: function () { return tolvaneKeep.saves; } });
  Object.defineProperty(page, "saveErrors", { get: function () { return tolvaneKeep.saveErrors; } });

  // ?replay=URL and ?script=URL: the file is fetched before the game starts,
  // and never more of it than the desktop reads of a script: a larger one is
  // refused as it comes, before the page's memory holds it whole. One that
  // cannot be fetched is named all the same, and the game says why.
  var kLargestFetch = 4 * 1024 * 1024;
  var fetchErrors = {};
  function tooLarge() { return new Error("it is larger than " + kLargestFetch + " bytes, the most the game reads"); }
  function readAtMost(response) {
    if (Number(response.headers.get("content-length")) > kLargestFetch) return Promise.reject(tooLarge());
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (bytes) {
        if (bytes.byteLength > kLargestFetch) throw tooLarge();
        return new Uint8Array(bytes);
      });
    }
    var reader = response.body.getReader(), parts = [], total = 0;
    function next() {
      return reader.read().then(function (step) {
        if (step.done) {
          var bytes = new Uint8Array(total), at = 0;
          parts.forEach(function (part) { bytes.set(part, at); at += part.length; });
          return bytes;
        }
        total += step.value.length;
        if (total > kLargestFetch) { reader.cancel(); throw tooLarge(); }
        parts.push(step.value);
        return next();
      });
    }
    return next();
  }
  function fetchInto(name, folder, file, found) {
    if (!params.has(name)) return;
    addRunDependency(name);
    var address = params.get(name);
    fetch(address).then(function (response) {
      if (!response.ok) throw new Error("the server answered " + response.status);
      return readAtMost(response);
    }).then(function (bytes) {
      FS.mkdir(folder);
      FS.writeFile(folder + "/" + file, bytes);
      found(folder + "/" + file);
    }).catch(function (error) {
      // A fetch the browser itself blocks (another site's file, no network)
      // is a TypeError, with no more said.
      var why = error instanceof TypeError ? "the browser blocked it or the server did not answer (" + error.message + ")"
                                           : error.message;
      fetchErrors[name] = "the address " + address + " could not be fetched: " + why;
      console.warn(fetchErrors[name]);
      found(folder + "/missing");
    }).finally(function () { removeRunDependency(name); });
  }

  Module.preRun = (Module.preRun || []).concat([function () {
    tolvaneKeep.mountSaves();
    fetchInto("replay", "/replay", "session.rpl", function (path) { replayFile = path; });
    fetchInto("script", "/script", "session.txt", function (path) { scriptFile = path; });
  }]);
  Module.onRuntimeInitialized = function () {
    started = true;
    tolvaneKeep.start();
  };
  if (params.has("bench")) document.getElementById("log").hidden = false;

  page.option = function (name) {
    if (name === "device") return device;
    if (name === "replayFile") return replayFile;
    if (name === "scriptFile") return scriptFile;
    if (name === "replayFetchError") return fetchErrors.replay || null;
    if (name === "scriptFetchError") return fetchErrors.script || null;
    return params.get(name);
  };
  // The room is rounded down, as is the ratio, so that the game the room
  // gives always fits in it.
  page.room = {
    width: function () { return Math.floor(stage.getBoundingClientRect().width); },
    height: function () { return Math.floor(stage.getBoundingClientRect().height); },
    ratioTimes100: function () { return Math.floor((window.devicePixelRatio || 1) * 100); },
    touchScreenShortSide: function () { return touchScreen ? Math.floor(Math.min(innerWidth, innerHeight)) : 0; },
  };
  page.present = function (rgba, width, height, left, top, right, bottom, step) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // A game pixel is `step` device pixels, whatever the screen's ratio.
    var ratio = window.devicePixelRatio || 1;
    // A replay keeps its recorded size, which may be larger than this room
    // at the page's step: then fewer whole device pixels a game pixel (at
    // least one), so that the whole game shows. (In play the game's size
    // follows the room, so it always fits; a replay takes no taps.)
    if (replayFile) {
      var fits = Math.min(Math.floor(stage.clientWidth * ratio / width),
                          Math.floor(stage.clientHeight * ratio / height));
      step = Math.max(1, Math.min(step, fits));
    }
    tolvaneGrid.show(width * step, height * step);
    // The frame's bytes in the wasm memory, seen through one ImageData until
    // the buffer moves (a new size, or the memory grew).
    if (!frame || frame.buffer !== HEAPU8.buffer || frame.rgba !== rgba || frame.image.width !== width ||
        frame.image.height !== height) {
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
      frame = { buffer: HEAPU8.buffer, rgba: rgba, image: new ImageData(pixels, width, height) };
    }
    context.putImageData(frame.image, 0, 0, left, top, right - left, bottom - top);
    tolvaneLoading.done();
  };
  page.playSound = playSound;
  page.persistSaves = persistSaves;
  page.ended = function (message) {
    page.endedMessage = message;
    var box = document.getElementById("ended");
    box.textContent = message;
    box.hidden = false;
  };
  // A round's replay, just kept in the save folder: offered as a file to
  // save, with how to share it (the page plays it from ?replay=ITS-ADDRESS).
  var roundLink = null;
  page.roundKept = function (path) {
    var bytes = FS.readFile(path);
    if (roundLink) URL.revokeObjectURL(roundLink);
    roundLink = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    var box = document.getElementById("round");
    var link = document.getElementById("round-file");
    link.href = roundLink;
    link.download = path.substring(path.lastIndexOf("/") + 1) + ".tvr";
    page.roundsOffered++;
    box.hidden = false;
  };
  page.roundsOffered = 0;
  document.getElementById("round-close").addEventListener("click", function () {
    document.getElementById("round").hidden = true;
  });
  page.note = function (line) {
    page.notes.push(line);
    console.log(line);
    var log = document.getElementById("log");
    log.textContent += line + "\n";
  };
  // For the page's tests and the curious: what the game shows.
  page.info = function (which) { return started ? _tolvane_info(which) : -1; };
  page.digest = function () { return started ? UTF8ToString(_tolvane_digest()) : ""; };
  page.touchScreen = touchScreen;
  page.device = device;
  page.keypad = showKeypad;
  return page;
})();
window.tolvanePage = tolvanePage;
