// page_loading.js -- the page while the game downloads: a progress line (bytes of total) until the first frame, and a clear message when a download fails.
// A pre-js of the browser build, before page.js. The game's code (the wasm
// module) is fetched here, to count its bytes; the data package is counted
// by the loader Emscripten writes, through Module.setStatus.
var Module = typeof Module != "undefined" ? Module : {};

var tolvaneLoading = (function () {
  var box = document.getElementById("loading");
  var bar = document.getElementById("loading-bar");
  var line = document.getElementById("loading-text");
  var code = { loaded: 0, total: 0 }, data = { loaded: 0, total: 0 };
  var loading = { failed: null, done: false, highest: 0 };

  function kilobytes(bytes) { return Math.round(bytes / 1024).toLocaleString("en"); }
  function show() {
    if (loading.done || loading.failed) return;
    var loaded = code.loaded + data.loaded, total = code.total + data.total;
    loading.highest = Math.max(loading.highest, loaded);
    line.textContent = total ? "Loading " + kilobytes(loaded) + " of " + kilobytes(total) + " kB"
                             : "Loading " + kilobytes(loaded) + " kB";
    bar.style.width = total ? Math.min(100, 100 * loaded / total) + "%" : "0";
  }

  function fail(what) {
    if (loading.done || loading.failed) return;
    loading.failed = what;
    box.classList.add("failed");
    bar.style.width = "0";
    line.textContent = "The game could not be loaded (" + what + "). Check the connection, then reload the page.";
  }

  // The data package's loader says "Downloading data... (loaded/total)".
  Module.setStatus = function (status) {
    var counted = /\((\d+)\/(\d+)\)/.exec(status || "");
    if (!counted) return;
    data.loaded = Number(counted[1]);
    data.total = Number(counted[2]);
    show();
  };

  // The wasm module, read as it arrives. A server that compresses it sends
  // the compressed length (or none): the total is then the build's own
  // count of the module's bytes (files.js), where there is one.
  Module.instantiateWasm = function (imports, receive) {
    var name = Module.locateFile ? Module.locateFile("index.wasm", "") : "index.wasm";
    fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ": HTTP " + response.status);
      var length = Number(response.headers.get("content-length")) || 0;
      var built = typeof tolvaneBuild != "undefined" && tolvaneBuild.sizes[name];
      code.total = response.headers.get("content-encoding") ? built || 0 : length || built || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), parts = [];
      function read() {
        return reader.read().then(function (part) {
          if (part.done) return new Blob(parts).arrayBuffer();
          parts.push(part.value);
          code.loaded += part.value.length;
          show();
          return read();
        });
      }
      return read();
    }).then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    }).then(function (made) {
      receive(made.instance, made.module);
    }).catch(function (error) {
      fail(error.message.indexOf(name) >= 0 ? error.message : name + ": " + error.message);
    });
    return {};
  };

  // The data package's loader throws from its request's callbacks.
  addEventListener("error", function (event) {
    if (!loading.done) fail(String(event.message || "").replace(/^Uncaught (Error: )?/, ""));
  });
  Module.onAbort = function (what) { fail(String(what)); };

  show();
  return {
    // The first frame is on the screen.
    done: function () {
      if (loading.done) return;
      loading.done = true;
      box.hidden = true;
    },
    state: loading,
  };
})();
