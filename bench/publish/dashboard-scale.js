// The plant at scale: a load generator publishing as many stations into a
// local Mosquitto that also serves the dashboard, with the page open in
// Debian's Chromium. Measures the time from publishing a state to the tile
// showing it (median, 99th percentile) and the page's CPU time per second.
//   node dashboard-scale.js [--stations 100] [--reports 20] [--seconds 20] [--raw]
// Each station publishes what a station with that many reports a second
// sends: its state at most 5 times a second and its slide picture once a
// second (--raw: a state for every report). Everything stays on 127.0.0.1.
"use strict";
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const mqtt = require("mqtt");
const puppeteer = require("puppeteer-core");

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const STATIONS = Number(option("--stations", "100"));
const REPORTS = Number(option("--reports", "20"));
const SECONDS = Number(option("--seconds", "20"));
const RAW = process.argv.includes("--raw");
const ROOT = path.resolve(__dirname, "..", "..");
const PAGES = option("--pages", path.join(ROOT, "resources", "dashboard"));
const PICTURE = option("--picture", "");

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function freePort() {
  return new Promise((done) => {
    const server = net.createServer().listen(0, "127.0.0.1", () => {
      const port = server.address().port;
      server.close(() => done(port));
    });
  });
}

async function waitForPort(port) {
  for (let i = 0; i < 200; i++) {
    const open = await new Promise((done) => {
      const socket = net.connect(port, "127.0.0.1", () => { socket.end(); done(true); });
      socket.on("error", () => done(false));
    });
    if (open) return;
    await sleep(25);
  }
  throw new Error("mosquitto did not start on port " + port);
}

function percentile(sorted, p) {
  if (!sorted.length) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function state(station, n, stamp) {
  return JSON.stringify({
    station, monitor: "Monitors\\ZELMonitor", online: true, show: "FL-200 flange", run: "running",
    worst: n % 4, statusText: "T" + stamp, started: "2026-12-13T10:00:00",
    slide: { name: "Flange top", position: 1 + (n % 3), count: 3 },
    counts: { empty: 40 - (n % 40), ok: n % 40, warning: n % 3, error: n % 2 }, history: [],
  });
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zeldash-bench-"));
  const port = await freePort();
  const webPort = await freePort();
  fs.writeFileSync(path.join(folder, "mosquitto.conf"),
    `per_listener_settings false\nallow_anonymous true\nlistener ${port} 127.0.0.1\n` +
    `listener ${webPort} 127.0.0.1\nprotocol websockets\nhttp_dir ${PAGES}\n` +
    `max_queued_messages 100000\n`);
  const broker = spawn("mosquitto", ["-c", path.join(folder, "mosquitto.conf")], { stdio: "ignore" });
  let browser;
  const clients = [];
  try {
    await waitForPort(port);
    await waitForPort(webPort);
    const picture = PICTURE ? fs.readFileSync(PICTURE) : Buffer.alloc(0);

    const profile = path.join(folder, "profile");
    browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM || "/usr/bin/chromium", userDataDir: profile, headless: true,
      args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--window-size=1920,1080"],
    });
    const page = await browser.newPage();
    await page.setViewport({ width: 1920, height: 1080 });
    // Every status text the page shows carries its publishing time: the
    // moment the tile shows it is taken as the DOM changes.
    await page.evaluateOnNewDocument(() => {
      window.__latencies = [];
      new MutationObserver((mutations) => {
        const now = Date.now();
        for (const mutation of mutations) {
          const status = mutation.target.nodeType === 1 ? mutation.target.closest(".status") : mutation.target.parentElement;
          if (!status || !status.classList.contains("status")) continue;
          const stamp = /^T(\d+)$/.exec(status.textContent);
          if (stamp) window.__latencies.push(now - Number(stamp[1]));
        }
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    await page.goto(`http://127.0.0.1:${webPort}/`, { waitUntil: "load" });

    for (let i = 0; i < STATIONS; i++) {
      const station = "cmm" + String(i + 1).padStart(3, "0");
      const base = `zelmonitor/${station}/Monitors/ZELMonitor/`;
      const client = mqtt.connect(`mqtt://127.0.0.1:${port}`, {
        clientId: "bench-" + station, protocolVersion: 4,
        will: { topic: base + "state", payload: JSON.stringify({ station, monitor: "Monitors\\ZELMonitor", online: false }), qos: 1, retain: true },
      });
      clients.push({ station, base, client, n: 0 });
    }
    await Promise.all(clients.map((c) => new Promise((done) => c.client.once("connect", done))));

    const stateEvery = RAW ? 1000 / REPORTS : Math.max(1000 / REPORTS, 200);
    const timers = [];
    for (const c of clients) {
      const offset = Math.random() * stateEvery;
      setTimeout(() => timers.push(setInterval(() => {
        c.client.publish(c.base + "state", state(c.station, c.n++, Date.now()), { qos: 1, retain: true });
      }, stateEvery)), offset);
      if (picture.length)
        setTimeout(() => timers.push(setInterval(() => {
          c.client.publish(c.base + "slide.png", picture, { qos: 1, retain: true });
        }, 1000)), Math.random() * 1000);
    }

    await sleep(3000); // warm-up: every tile made
    await page.evaluate(() => { window.__latencies = []; });
    const cdp = await page.createCDPSession();
    await cdp.send("Performance.enable");
    const metric = async () => Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
    const before = await metric();
    const started = Date.now();
    await sleep(SECONDS * 1000);
    const after = await metric();
    const wall = (Date.now() - started) / 1000;
    const latencies = (await page.evaluate(() => window.__latencies)).sort((a, b) => a - b);
    const tiles = await page.$$eval(".tile", (t) => t.length);
    timers.forEach(clearInterval);
    if (option("--screenshot", "")) await page.screenshot({ path: option("--screenshot", "") });

    const published = clients.reduce((sum, c) => sum + c.n, 0);
    const result = {
      stations: STATIONS, reportsPerSecond: REPORTS, statesPerSecondPerStation: 1000 / stateEvery,
      picturesPerSecondPerStation: picture.length ? 1 : 0, pictureBytes: picture.length, seconds: wall,
      tiles, statesPublished: published, updatesSeen: latencies.length,
      latencyMs: { median: percentile(latencies, 50), p99: percentile(latencies, 99), max: latencies[latencies.length - 1] },
      pageCpuSecondsPerSecond: Number(((after.TaskDuration - before.TaskDuration) / wall).toFixed(3)),
      pageScriptSecondsPerSecond: Number(((after.ScriptDuration - before.ScriptDuration) / wall).toFixed(3)),
      pageHeapMB: Number((after.JSHeapUsedSize / 1048576).toFixed(1)),
    };
    process.stdout.write(JSON.stringify(result, null, 2) + "\n");
  } finally {
    for (const c of clients) c.client.end(true);
    if (browser) await browser.close();
    broker.kill("SIGTERM");
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => { console.error(error); process.exit(1); });
