// Loads the plant dashboard in Debian's Chromium, waits until a selector
// matches, and prints every tile as a person would read it, as JSON:
//   node probe.js URL --until SELECTOR [--timeout MS] [--screenshot FILE] [--width W --height H]
// Exits 1 (still printing the tiles) when the selector does not match in time.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

async function main() {
  const url = process.argv[2];
  const until = option("--until", ".tile");
  const timeout = Number(option("--timeout", "15000"));
  const screenshot = option("--screenshot", "");
  const width = Number(option("--width", "1600"));
  const height = Number(option("--height", "900"));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zeldash-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    userDataDir: profile,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", `--window-size=${width},${height}`],
  });
  let ok = false;
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on("pageerror", (error) => errors.push(String(error)));
    page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
    await page.setViewport({ width, height });
    await page.goto(url, { waitUntil: "load" });
    try {
      await page.waitForSelector(until, { timeout });
      // Pictures that arrived with the state are decoded before anyone looks.
      await page.waitForFunction(() => [...document.querySelectorAll(".tile img[src]")].every((img) => img.complete),
                                 { timeout: 5000 }).catch(() => {});
      ok = true;
    } catch (error) {
      errors.push(`no ${until} within ${timeout} ms`);
    }
    const tiles = await page.$$eval(".tile", (elements) => elements.map((tile) => ({
      station: tile.dataset.station,
      monitor: tile.dataset.monitor,
      run: tile.dataset.run,
      worst: tile.dataset.worst,
      text: tile.innerText,
      picture: (() => { const img = tile.querySelector("img"); return img && img.src ? img.naturalWidth + "x" + img.naturalHeight : ""; })(),
      status: getComputedStyle(tile).borderTopColor,
    })));
    if (screenshot) await page.screenshot({ path: screenshot });
    process.stdout.write(JSON.stringify({ ok, tiles, errors }) + "\n");
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(ok ? 0 : 1);
}

main().catch((error) => {
  process.stdout.write(JSON.stringify({ ok: false, tiles: [], errors: [String(error)] }) + "\n");
  process.exit(2);
});
