// The browser test: serves the browser build on 127.0.0.1, opens it in
// headless chromium as a 540x960 touch phone, and plays it as a player
// would: answers the consent dialog by touch, drags on the aiming control
// and releases until the stage ends, then reloads the page and checks that
// the progress and the consent answer were kept. It writes screenshots
// (portrait and landscape) and ends with the figures' line.
//   node --experimental-websocket web/browser-test.mjs BUILD_DIR OUT_DIR
import { readFileSync, readdirSync, statSync, writeFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { serve } from "./serve.mjs";
import { launchChromium, openPage } from "./cdp.mjs";
import { decodePng } from "./png.mjs";

const [buildDir, outDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
  console.error("usage: node --experimental-websocket web/browser-test.mjs BUILD_DIR OUT_DIR");
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const kWidth = 540, kHeight = 960;
// A fixed seed; adverts off so that nothing but the game's own dialogs
// stands between the page and play (the adverts have their own tests).
const kFlags = "--seed 7 --service ads.enabled=false";
const kPrimary = [0x3d, 0xd4, 0x7a];  // the primary button's green (consent, claim)

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const failures = [];
let checks = 0;
function check(ok, what) {
  ++checks;
  console.log(`web: ${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

const server = await serve(buildDir);
const base = `http://127.0.0.1:${server.address().port}/index.html?flags=${encodeURIComponent(kFlags)}`;
const { browser, close } = await launchChromium({ width: kWidth, height: kHeight });
let exitCode = 1;
try {
  exitCode = await run();
} catch (e) {
  console.error("web: FAIL " + (e.stack || e));
} finally {
  await close();
  server.close();
}
process.exit(exitCode);

async function run() {
  const page = await openPage(browser);
  const log = [];
  page.on("Runtime.consoleAPICalled", (p) => log.push(p.args.map((a) => a.value ?? a.description).join(" ")));
  page.on("Runtime.exceptionThrown", (p) =>
    log.push("page error: " + (p.exceptionDetails.exception?.description || p.exceptionDetails.text)));
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await portrait(page);
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  // Headless chromium lets sound start unasked; a phone's browser does not.
  // As there, every new audio context starts suspended.
  await page.send("Page.addScriptToEvaluateOnNewDocument", {
    source: `(() => {
      const Real = window.AudioContext;
      if (!Real) return;
      window.AudioContext = function (...args) { const c = new Real(...args); c.suspend(); return c; };
      window.AudioContext.prototype = Real.prototype;
    })();
    // Mouse events the browser makes up from touches, had the page let it.
    window.vcMouseDowns = 0;
    window.addEventListener("mousedown", () => ++window.vcMouseDowns, true);`,
  });

  const lineAfter = (from, pattern) => log.slice(from).find((l) => pattern.test(l));
  async function waitFor(from, pattern, seconds) {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
      const found = lineAfter(from, pattern);
      if (found) return found;
      const error = lineAfter(from, /page error|could not start|stopped after an error/);
      if (error) throw new Error(error);
    }
    return null;
  }
  const screenshot = async () => decodePng(Buffer.from((await page.send("Page.captureScreenshot", { format: "png" })).data, "base64"));
  const touch = (type, x, y) =>
    page.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
  async function tap(x, y) {
    await touch("touchStart", x, y);
    await sleep(80);
    await touch("touchEnd", x, y);
  }

  // First visit: a new player, through an address that also tries to send
  // the store link elsewhere and the saves to another folder.
  await page.send("Page.navigate", { url: base + encodeURIComponent(" --service store.host=elsewhere.example --data-dir /tmp") });
  const takesInput = await waitFor(0, /The game takes input after/, 90);
  if (!check(takesInput !== null, "the game scene comes up and takes input")) return fail(log);
  check(lineAfter(0, /"--service store\.host=elsewhere\.example" is not taken/) !== undefined &&
        lineAfter(0, /"--data-dir" is not taken/) !== undefined, "the address cannot change the store link or the data folder");
  const firstFrameMs = Math.round(await page.evaluate("Module.vcFirstFrameMs"));
  const interactiveMs = Math.round(await page.evaluate("Module.vcInteractiveMs"));
  const stageLoaded = lineAfter(0, /Stage \d+ loaded/);
  check(stageLoaded !== undefined, "a stage is loaded");

  // The consent dialog, answered by touch on its primary button.
  let button = null;
  for (const end = Date.now() + 20000; !button && Date.now() < end; await sleep(300)) button = findWideButton(await screenshot(), kPrimary);
  if (!check(button !== null, "the consent dialog is shown to a new player")) return fail(log);
  const savesBefore = (await page.evaluate("window.vcSaves || 0"));
  const soundBefore = await page.evaluate("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state");
  check(soundBefore === "suspended", `sound waits for the first touch (${soundBefore})`);
  await tap(button.x, button.y);
  let stored = false;
  for (const end = Date.now() + 10000; !stored && Date.now() < end; await sleep(200)) stored = (await page.evaluate("window.vcSaves || 0")) > savesBefore;
  check(stored, "the consent answer is stored in the page's IndexedDB");
  await sleep(600);
  check(findWideButton(await screenshot(), kPrimary) === null, "the consent dialog closes on the touch");
  check((await page.evaluate("Module.SDL2.audioContext.state")) === "running", "the first touch starts the sound");
  const shot = await page.send("Page.captureScreenshot", { format: "png" });
  writeFileSync(join(outDir, "web-portrait.png"), Buffer.from(shot.data, "base64"));
  const covered = targetCover(decodePng(Buffer.from(shot.data, "base64")));
  check(covered > 0.1, `the voxel target is drawn (${Math.round(covered * 100)} % of the middle differs from the sky)`);

  // Play: drag up from the aiming control towards the target and release,
  // shot after shot, until the stage ends.
  const playFrom = log.length;
  const framesAtStart = await page.evaluate("Module.vcFrames");
  const playStart = Date.now();
  let shots = 0, stageLine = null;
  for (const end = Date.now() + 150000; !stageLine && Date.now() < end; ) {
    // The release point aims: about 0.7 of the way down is the target's middle.
    const aimX = kWidth / 2 + [0, -30, 30, -60, 60, -15, 15][shots % 7];
    const aimY = kHeight * 0.7 + [0, 10, -10, 20, -20, 5, -5][shots % 7];
    await touch("touchStart", kWidth / 2, 780);
    for (let k = 1; k <= 6; ++k) {
      await sleep(40);
      await touch("touchMove", kWidth / 2 + ((aimX - kWidth / 2) * k) / 6, 780 + ((aimY - 780) * k) / 6);
    }
    await sleep(120);
    await touch("touchEnd", aimX, aimY);
    ++shots;
    for (const next = Date.now() + 2500; !stageLine && Date.now() < next; await sleep(100))
      stageLine = lineAfter(playFrom, /Stage \d+ (won|lost)/) || null;
  }
  const playSeconds = (Date.now() - playStart) / 1000;
  check((await page.evaluate("[window.scrollX, window.scrollY, visualViewport.scale].join()")) === "0,0,1",
        "dragging neither scrolls nor zooms the page");
  const mouseDowns = await page.evaluate("window.vcMouseDowns");
  check(mouseDowns === 0, `touches do not also arrive as mouse presses (${mouseDowns})`);
  const fps = ((await page.evaluate("Module.vcFrames")) - framesAtStart) / playSeconds;
  check(lineAfter(playFrom, /A colour breaks: \d+ voxels/) !== undefined, `a colour breaks (${shots} shots by touch)`);
  if (!check(stageLine !== null, `the stage ends with a stage line${stageLine ? `: "${stageLine.replace(/^\[\w+\] /, "")}"` : ""}`))
    return fail(log);
  writeFileSync(join(outDir, "web-stage-end.png"), Buffer.from((await page.send("Page.captureScreenshot", { format: "png" })).data, "base64"));

  // Progress worth keeping: the autoplay bot wins the stage through the
  // same page and quits once the next stage is loaded (the save at quit).
  // The bot plays in real time, so a lost attempt can happen: it tries again.
  let botFrom = log.length, botLine = null, ended = null, attempt = 0;
  while (attempt < 3 && !(botLine && / won /.test(botLine))) {
    ++attempt;
    botFrom = log.length;
    await page.send("Page.navigate", { url: base + encodeURIComponent(" --autoplay --stages 1") });
    botLine = await waitFor(botFrom, /^stage \d+ (won|lost) shots/, 180);
    ended = await waitFor(botFrom, /The game has ended/, 60);
    for (const end = Date.now() + 10000; Date.now() < end && (await page.evaluate("!!window.vcSaving")); ) await sleep(100);
  }
  check(botLine !== null && / won /.test(botLine), `the bot wins a stage in the page${botLine ? `: "${botLine}" (attempt ${attempt})` : ""}`);
  check(ended !== null, "the game quits after the bot's stage");
  const lastLoad = log.slice(botFrom).reverse().find((l) => /Stage \d+ loaded/.test(l)) || "";
  const [, stage, money] = /Stage (\d+) loaded: money (\d+)/.exec(lastLoad) || [null, "?", "?"];

  // A new visit reads the progress back from IndexedDB.
  const reloadFrom = log.length;
  await page.send("Page.navigate", { url: base });
  const again = await waitFor(reloadFrom, /Stage \d+ loaded/, 90);
  const kept = again && /Stage (\d+) loaded: money (\d+)/.exec(again);
  check(stage !== "1" || money !== "0", `the kept progress is not a new player's (stage ${stage}, money ${money})`);
  check(kept && kept[1] === stage && kept[2] === money, `the reload keeps stage ${stage} and money ${money}${kept ? ` (read back: stage ${kept[1]}, money ${kept[2]})` : ""}`);
  await waitFor(reloadFrom, /The game takes input after/, 60);
  await sleep(2500);
  check(findWideButton(await screenshot(), kPrimary) === null, "after the reload the consent answer is kept (no dialog)");

  // The browser going offline brings up the game's offline alert (a dark
  // backdrop over the game); back online, it goes.
  const brightness = async () => meanBrightness(await screenshot());
  const online = await brightness();
  await page.send("Network.enable");
  const offline = (on) => page.send("Network.emulateNetworkConditions", { offline: on, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await offline(true);
  let dark = online;
  for (const end = Date.now() + 8000; Date.now() < end && dark > online * 0.75; await sleep(300)) dark = await brightness();
  writeFileSync(join(outDir, "web-offline.png"), Buffer.from((await page.send("Page.captureScreenshot", { format: "png" })).data, "base64"));
  check(dark <= online * 0.75, `offline in the browser shows the offline alert (brightness ${online.toFixed(0)} to ${dark.toFixed(0)})`);
  await offline(false);
  let back = dark;
  for (const end = Date.now() + 8000; Date.now() < end && back <= online * 0.9; await sleep(300)) back = await brightness();
  check(back > online * 0.9, "back online the alert goes");

  await page.send("Emulation.setDeviceMetricsOverride", { width: kHeight, height: kWidth, deviceScaleFactor: 1, mobile: true });
  await sleep(1500);
  writeFileSync(join(outDir, "web-landscape.png"), Buffer.from((await page.send("Page.captureScreenshot", { format: "png" })).data, "base64"));
  await portrait(page);

  // Without WebGL2 the page says so rather than staying blank.
  const plain = await openPage(browser);
  await plain.send("Page.enable");
  await plain.send("Page.addScriptToEvaluateOnNewDocument", {
    source: `(() => { const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === "webgl2" ? null : get.call(this, kind, ...rest); }; })();`,
  });
  await plain.send("Page.navigate", { url: base });
  let said = "";
  for (const end = Date.now() + 10000; !said && Date.now() < end; await sleep(200))
    said = await plain.evaluate(`(() => { const m = document.getElementById("message"); return m && getComputedStyle(m).display !== "none" ? m.textContent : ""; })()`);
  check(/WebGL 2/.test(said), `without WebGL2 the page explains (${said.trim().slice(0, 60)}...)`);

  // The figures.
  const files = readdirSync(buildDir).filter((f) => /^voxel-cannon\.(wasm|data|js)$/.test(f) || f === "index.html");
  let raw = 0, zipped = 0;
  for (const f of files) {
    const bytes = readFileSync(join(buildDir, f));
    const z = gzipSync(bytes, { level: 9 }).length;
    raw += statSync(join(buildDir, f)).size;
    zipped += z;
    console.log(`web: download ${f} ${(bytes.length / 1e6).toFixed(2)} MB, gzip ${(z / 1e6).toFixed(2)} MB`);
  }
  const mb = zipped / (1024 * 1024);
  console.log(`web: download total ${(raw / (1024 * 1024)).toFixed(2)} MB, gzip ${mb.toFixed(2)} MB (budget 8 MB${mb < 8 ? "" : ": OVER"})`);
  console.log(`web: first frame ${firstFrameMs} ms (budget 3000 ms${firstFrameMs <= 3000 ? "" : ": OVER"}), game takes input ${interactiveMs} ms, ${fps.toFixed(1)} frames a second over ${playSeconds.toFixed(0)} s of play`);
  console.log(`web: screenshots in ${outDir}: web-portrait.png web-stage-end.png web-offline.png web-landscape.png`);
  check(mb < 8, "the download is under 8 MB gzip");
  console.log(`web: ${checks - failures.length} passed, ${failures.length} failed`);
  if (failures.length) return fail(log);
  console.log(`web download_gzip_MB ${mb.toFixed(2)} first_frame_ms ${firstFrameMs} interactive_ms ${interactiveMs} fps ${Math.round(fps)}`);
  return 0;
}

function portrait(page) {
  return page.send("Emulation.setDeviceMetricsOverride", { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: true });
}

function fail(log) {
  console.error("web: the page's log:\n" + log.slice(-80).join("\n"));
  console.error(`web: ${failures.length} check(s) failed: ${failures.join("; ")}`);
  return 1;
}

// The share of the screen's middle (where the target stands) that is not
// the sky: each row's sky is read at its left edge.
function targetCover({ width, height, rgba }) {
  let differ = 0, total = 0;
  for (let y = Math.round(height * 0.2); y < Math.round(height * 0.6); ++y) {
    const s = y * width * 4 + 8;
    for (let x = Math.round(width * 0.2); x < Math.round(width * 0.8); ++x, ++total) {
      const o = (y * width + x) * 4;
      if (Math.abs(rgba[o] - rgba[s]) + Math.abs(rgba[o + 1] - rgba[s + 1]) + Math.abs(rgba[o + 2] - rgba[s + 2]) > 60) ++differ;
    }
  }
  return differ / total;
}

function meanBrightness({ rgba }) {
  let sum = 0;
  for (let o = 0; o < rgba.length; o += 4) sum += rgba[o] + rgba[o + 1] + rgba[o + 2];
  return sum / (rgba.length / 4) / 3;
}

// The centre of a button at least 40 % of the screen wide in this colour,
// or null: the dialogs' buttons are, nothing else on the game screen is.
function findWideButton({ width, height, rgba }, colour) {
  const rows = [];
  for (let y = 0; y < height; ++y) {
    let count = 0, sum = 0;
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      if (Math.abs(rgba[o] - colour[0]) < 24 && Math.abs(rgba[o + 1] - colour[1]) < 24 && Math.abs(rgba[o + 2] - colour[2]) < 24) {
        ++count;
        sum += x;
      }
    }
    rows.push(count > width * 0.4 ? sum / count : -1);
  }
  let best = null;
  for (let y = 0; y < height;) {
    if (rows[y] < 0) { ++y; continue; }
    let end = y;
    while (end < height && rows[end] >= 0) ++end;
    if (end - y >= 16 && (!best || end - y > best.rows)) best = { x: Math.round(rows[(y + end) >> 1]), y: (y + end) >> 1, rows: end - y };
    y = end;
  }
  return best;
}
