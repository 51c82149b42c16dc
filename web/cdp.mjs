// A small DevTools-protocol client for headless chromium: starts the
// browser, opens one page and sends it commands (Node's own WebSocket).
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export async function launchChromium({ binary = process.env.VC_CHROMIUM || "chromium", width = 540, height = 960 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "vc-chromium-"));
  const args = [
    "--headless=new",
    "--remote-debugging-port=0",
    `--user-data-dir=${profile}`,
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--ignore-gpu-blocklist",
    "--no-first-run",
    "--no-default-browser-check",
    // The machine's network is closed: nothing of chromium's own goes out.
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    "--disable-renderer-backgrounding",
    "--disable-background-timer-throttling",
    "--disable-backgrounding-occluded-windows",
    "--autoplay-policy=user-gesture-required",
    `--window-size=${width},${height}`,
  ];
  // Chromium's sandbox refuses to run as root; only then is it turned off.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const child = spawn(binary, [...args, "about:blank"], { stdio: ["ignore", "ignore", "pipe"] });
  const endpoint = await new Promise((done, fail) => {
    let text = "";
    const timer = setTimeout(() => fail(new Error("chromium did not start: " + text.slice(-2000))), 30000);
    child.stderr.on("data", (chunk) => {
      text += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        done(m[1]);
      }
    });
    child.once("exit", (code) => fail(new Error(`chromium exited (${code}): ${text.slice(-2000)}`)));
  });
  child.stderr.resume();
  const browser = await Connection.open(endpoint);
  const close = async () => {
    try {
      await browser.send("Browser.close");
    } catch {}
    browser.close();
    await new Promise((done) => {
      if (child.exitCode !== null) return done();
      const t = setTimeout(() => { child.kill("SIGKILL"); done(); }, 5000);
      child.once("exit", () => { clearTimeout(t); done(); });
    });
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

export class Connection {
  static open(url) {
    return new Promise((done, fail) => {
      const socket = new WebSocket(url);
      socket.onopen = () => done(new Connection(socket));
      socket.onerror = () => fail(new Error("cannot reach the DevTools endpoint " + url));
    });
  }
  constructor(socket) {
    this.socket = socket;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id && this.waiting.has(message.id)) {
        const { done, fail, method } = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (message.error) fail(new Error(`${method}: ${message.error.message}`));
        else done(message.result);
      } else if (message.method) {
        for (const l of this.listeners) l(message);
      }
    };
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((done, fail) => this.waiting.set(id, { done, fail, method }));
  }
  on(listener) { this.listeners.push(listener); }
  close() { this.socket.close(); }
}

// One page of the browser, through a flat session.
export async function openPage(browser) {
  const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
  const page = {
    send: (method, params) => browser.send(method, params, sessionId),
    on: (method, handler) => browser.on((m) => { if (m.sessionId === sessionId && m.method === method) handler(m.params); }),
    async evaluate(expression) {
      const r = await page.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
      if (r.exceptionDetails) throw new Error("page: " + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
      return r.result.value;
    },
  };
  return page;
}
