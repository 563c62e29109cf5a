// The plant dashboard: subscribes to every station's monitors on the broker
// that served this page and keeps one tile per monitor, sorted by station.
// Messages only update a model; the tiles are redrawn in batches so that a
// busy plant costs the browser little. States and runs come on one
// connection; slide pictures, a hundred times larger, on a second one that
// fetches the retained picture of one visible, changed tile at a time, so
// that pictures never hold up a state and no backlog builds up however
// slowly the broker's websockets deliver them.
(function () {
  "use strict";

  var RUNS_SHOWN = 10;
  var BATCH_MS = 40;
  var RUN_NAMES = { idle: "idle", running: "running", finished: "finished", aborted: "aborted" };
  // Long: a busy websockets listener takes seconds over a picture.
  var PICTURE_WAIT_MS = 10000;
  // A station publishes its picture a moment after the state that goes with
  // it, and while values change at most once a second: a tile looks for its
  // picture shortly after a change and once more after its last change.
  var PICTURE_SETTLE_MS = 400;
  var PICTURE_FOLLOW_UP_MS = 1500;
  // Monitor keys of one to four levels ("Monitors\\ZELMonitor" has two).
  var KEY_LEVELS = [1, 2, 3, 4];

  var tilesElement = document.getElementById("tiles");
  var summaryElement = document.getElementById("summary");
  var connectionElement = document.getElementById("connection");
  var monitors = new Map(); // topic base -> model
  var dirty = new Set();
  var flushTimer = null;

  function parseTopic(topic) {
    // zelmonitor/<station>/<monitor key levels...>/<leaf>
    var levels = topic.split("/");
    if (levels.length < 4 || levels[0] !== "zelmonitor") return null;
    return { base: levels.slice(0, -1).join("/"), station: levels[1], leaf: levels[levels.length - 1] };
  }

  function monitorFor(parsed) {
    var model = monitors.get(parsed.base);
    if (!model) {
      model = { base: parsed.base, station: parsed.station, monitor: parsed.base.split("/").slice(2).join("\\"),
                state: null, online: true, runs: [], picture: null, element: null,
                changedSince: 0, lastChange: 0, fetchedAt: 0, visible: false };
      monitors.set(parsed.base, model);
    }
    return model;
  }

  function decode(payload) {
    try {
      return JSON.parse(new TextDecoder().decode(payload));
    } catch (e) {
      return null;
    }
  }

  function onMessage(topic, payload) {
    var parsed = parseTopic(topic);
    if (!parsed) return;
    var model = monitorFor(parsed);
    if (parsed.leaf === "state") {
      if (payload.length === 0) { // the retained state was cleared: the monitor is gone
        removeTile(model);
        return;
      }
      var state = decode(payload);
      if (!state || typeof state !== "object") return;
      if (typeof state.station === "string") model.station = state.station;
      if (typeof state.monitor === "string") model.monitor = state.monitor;
      model.online = state.online !== false;
      // The last will carries no run: the monitor keeps what it showed last, greyed.
      if ("run" in state) model.state = state;
      // The first change since the last look starts the wait; later ones do not put it off.
      var now = Date.now();
      if (!model.changedSince) model.changedSince = now;
      model.lastChange = now;
      setTimeout(wantPictures, PICTURE_SETTLE_MS + 10);
      setTimeout(wantPictures, PICTURE_FOLLOW_UP_MS + 10);
    } else if (parsed.leaf === "run") {
      var run = decode(payload);
      if (!run || typeof run !== "object") return;
      model.runs.push(run);
      if (model.runs.length > RUNS_SHOWN) model.runs.shift();
    } else {
      return;
    }
    dirty.add(model);
    if (flushTimer === null) flushTimer = setTimeout(flush, BATCH_MS);
  }

  function removeTile(model) {
    if (model.element) {
      if (visibility) visibility.unobserve(model.element);
      model.element.remove();
    }
    if (model.picture) URL.revokeObjectURL(model.picture);
    monitors.delete(model.base);
    dirty.delete(model);
    updateSummary();
  }

  function element(tag, className, parent) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (parent) parent.appendChild(node);
    return node;
  }

  function createTile(model) {
    var tile = element("section", "tile");
    var top = element("div", "top", tile);
    model.stationElement = element("span", "station", top);
    model.monitorElement = element("span", "monitor", top);
    model.showElement = element("div", "show", tile);
    var state = element("div", "state", tile);
    model.runElement = element("span", "run", state);
    model.statusElement = element("span", "status", state);
    var counts = element("div", "counts", tile);
    model.countElements = {};
    ["empty", "ok", "warning", "error"].forEach(function (name) {
      var count = element("span", name, counts);
      count.title = name;
      model.countElements[name] = count;
    });
    var figure = element("figure", null, tile);
    model.imageElement = element("img", null, figure);
    model.imageElement.alt = "slide on screen";
    var slide = element("div", "slide", tile);
    model.slideElement = element("span", null, slide);
    model.startedElement = element("span", null, slide);
    model.historyElement = element("div", "history", tile);
    model.element = tile;
    tile.__model = model;
    if (visibility) visibility.observe(tile);
    else model.visible = true;
    // Sorted by station, then monitor.
    var key = model.station + "\u0000" + model.monitor;
    var before = null;
    for (var i = 0; i < tilesElement.children.length; i++) {
      var other = tilesElement.children[i];
      if ((other.dataset.station + "\u0000" + other.dataset.monitor).localeCompare(key) > 0) {
        before = other;
        break;
      }
    }
    tile.dataset.station = model.station;
    tile.dataset.monitor = model.monitor;
    tilesElement.insertBefore(tile, before);
  }

  function text(node, value) {
    value = value === undefined || value === null ? "" : String(value);
    if (node.textContent !== value) node.textContent = value;
  }

  function render(model) {
    if (!model.element) createTile(model);
    var tile = model.element;
    var state = model.state || {};
    var run = model.online ? (RUN_NAMES[state.run] || "idle") : "offline";
    var worst = Number.isInteger(state.worst) && state.worst >= 0 && state.worst <= 3 ? state.worst : 0;
    tile.dataset.run = run;
    tile.dataset.worst = String(worst);
    if (state.colors) {
      ["empty", "ok", "warning", "error"].forEach(function (name) {
        if (/^#[0-9a-f]{6}$/i.test(state.colors[name] || "")) tile.style.setProperty("--" + name, state.colors[name]);
      });
    }
    text(model.stationElement, model.station);
    text(model.monitorElement, model.monitor);
    text(model.showElement, state.show || "\u2014");
    model.showElement.title = state.show || "";
    text(model.runElement, run);
    text(model.statusElement, state.statusText || "");
    var counts = state.counts || {};
    ["empty", "ok", "warning", "error"].forEach(function (name) {
      text(model.countElements[name], Number.isInteger(counts[name]) ? counts[name] : 0);
    });
    var slide = state.slide || {};
    text(model.slideElement, slide.count ? (slide.name || "slide") + "  " + slide.position + "/" + slide.count : "");
    text(model.startedElement, state.started ? "started " + String(state.started).replace("T", " ") : "");
    if (model.pictureChanged) {
      model.pictureChanged = false;
      if (model.picture) model.imageElement.src = model.picture;
      else model.imageElement.removeAttribute("src");
    }
    renderHistory(model);
  }

  function renderHistory(model) {
    var box = model.historyElement;
    if (box.childElementCount === model.runs.length + 1 && box.dataset.last === lastRecord(model)) return;
    box.textContent = "";
    text(element("span", "label", box), model.runs.length ? "last runs" : "no run since the page opened");
    model.runs.forEach(function (run) {
      var dot = element("span", "dot", box);
      var tolerance = Number.isInteger(run.tolerance) ? run.tolerance : 0;
      dot.dataset.tolerance = String(tolerance);
      dot.title = "#" + run.record + "  " + (run.time || "").replace("T", " ") + "  " + (run.status || "");
    });
    box.dataset.last = lastRecord(model);
  }

  function lastRecord(model) {
    var last = model.runs[model.runs.length - 1];
    return last ? String(last.record) + "@" + last.time : "";
  }

  function updateSummary() {
    var online = 0;
    var running = 0;
    monitors.forEach(function (model) {
      if (model.online) online++;
      if (model.online && model.state && model.state.run === "running") running++;
    });
    // A large plant gets smaller tiles, so that a wall screen shows more of them.
    tilesElement.classList.toggle("dense", monitors.size > 12);
    text(summaryElement, monitors.size ? monitors.size + " monitors · " + online + " online · " + running + " running" : "");
  }

  function flush() {
    flushTimer = null;
    dirty.forEach(render);
    dirty.clear();
    updateSummary();
  }

  // Pictures: one fetch at a time, of a visible tile whose state changed since its picture came.
  var visibility = "IntersectionObserver" in window ? new IntersectionObserver(function (entries) {
    entries.forEach(function (entry) { entry.target.__model.visible = entry.isIntersecting; });
    wantPictures();
  }) : null;
  var pictureClient = null;
  var fetching = null; // { model, topic, timer }
  var lastFetched = "";

  function nextPictureModel() {
    // Round robin from the tile after the last one fetched, so that every tile gets its turn.
    var candidates = [];
    var now = Date.now();
    monitors.forEach(function (model) {
      if (!model.element || !model.visible) return;
      var settled = model.changedSince && now >= model.changedSince + PICTURE_SETTLE_MS;
      var followUp = model.fetchedAt < model.lastChange + PICTURE_FOLLOW_UP_MS &&
                     now >= model.lastChange + PICTURE_FOLLOW_UP_MS;
      if (settled || followUp) candidates.push(model);
    });
    if (!candidates.length) return null;
    candidates.sort(function (a, b) { return a.base < b.base ? -1 : a.base > b.base ? 1 : 0; });
    for (var i = 0; i < candidates.length; i++) if (candidates[i].base > lastFetched) return candidates[i];
    return candidates[0];
  }

  function wantPictures() {
    if (fetching || !pictureClient || !pictureClient.connected) return;
    var model = nextPictureModel();
    if (!model) return;
    var topic = model.base + "/slide.png";
    model.changedSince = 0;
    model.fetchedAt = Date.now();
    fetching = { model: model, topic: topic,
                 timer: setTimeout(function () { pictureDone(null); }, PICTURE_WAIT_MS) };
    lastFetched = model.base;
    pictureClient.subscribe(topic, { qos: 0 });
  }

  function pictureDone(payload) {
    var done = fetching;
    if (!done) return;
    fetching = null;
    clearTimeout(done.timer);
    if (pictureClient) pictureClient.unsubscribe(done.topic);
    var model = done.model;
    if (payload === null) {
      // Nothing came (the station is between pictures, or has none): try again a little later.
      model.changedSince = Date.now() + PICTURE_WAIT_MS - PICTURE_SETTLE_MS;
      setTimeout(wantPictures, PICTURE_WAIT_MS + 10);
    } else {
      if (model.picture) URL.revokeObjectURL(model.picture);
      model.picture = payload.length ? URL.createObjectURL(new Blob([payload], { type: "image/png" })) : null;
      model.pictureChanged = true;
      dirty.add(model);
      if (flushTimer === null) flushTimer = setTimeout(flush, BATCH_MS);
    }
    wantPictures();
  }

  function onPicture(topic, payload) {
    if (fetching && topic === fetching.topic) pictureDone(payload);
  }

  function setConnection(state, label) {
    connectionElement.dataset.state = state;
    text(connectionElement, label);
  }

  function tick() {
    text(document.getElementById("clock"), new Date().toLocaleTimeString());
  }
  tick();
  setInterval(tick, 1000);

  // Back to the broker that served the page, on the same host and port.
  var url = (location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/mqtt";
  function connect(role) {
    return mqtt.connect(url, {
      clientId: "zelmonitor-dashboard-" + role + "-" + Math.random().toString(16).slice(2, 10),
      clean: true,
      reconnectPeriod: 2000,
      protocolVersion: 4
    });
  }
  var client = connect("state");
  client.on("connect", function () {
    setConnection("online", "broker connected");
    var filters = {};
    KEY_LEVELS.forEach(function (levels) {
      var base = "zelmonitor/+/" + new Array(levels + 1).join("+/");
      filters[base + "state"] = { qos: 0 };
      filters[base + "run"] = { qos: 0 };
    });
    client.subscribe(filters);
  });
  client.on("reconnect", function () { setConnection("connecting", "reconnecting…"); });
  client.on("offline", function () { setConnection("offline", "broker unreachable"); });
  client.on("error", function () { setConnection("offline", "broker unreachable"); });
  client.on("message", onMessage);

  pictureClient = connect("pictures");
  pictureClient.on("connect", function () {
    if (fetching) pictureDone(null);
    wantPictures();
  });
  pictureClient.on("message", onPicture);
})();
