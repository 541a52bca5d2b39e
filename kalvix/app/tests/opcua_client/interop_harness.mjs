// What the OPC UA interop clients share: the interop server program started
// as a child (its arguments from the command line), its answers read line by
// line, the ok/FAIL report of each check, a guard against a hung test, and
// the clean end (the server told to quit, the exit code from the checks).
import { spawn } from "node:child_process";
import readline from "node:readline";

export function startInteropServer(argv, timeoutMs) {
    let failures = 0;
    function check(condition, what) {
        if (condition) {
            console.log(`ok: ${what}`);
        } else {
            console.error(`FAIL: ${what}`);
            failures++;
        }
    }
    function fail(error) {
        console.error(`FAIL: ${error && error.stack ? error.stack : error}`);
        failures++;
    }

    const server = spawn(argv[2], argv.slice(3), { stdio: ["pipe", "pipe", "inherit"] });
    const lines = readline.createInterface({ input: server.stdout });
    const queue = [];
    let waiting = null;
    lines.on("line", (line) => {
        if (waiting) {
            const w = waiting;
            waiting = null;
            w(line);
        } else {
            queue.push(line);
        }
    });
    const nextLine = () => new Promise((resolve) => (queue.length ? resolve(queue.shift()) : (waiting = resolve)));
    async function command(text) {
        server.stdin.write(`${text}\n`);
        return nextLine();
    }
    const ended = new Promise((resolve) => server.on("exit", (code) => resolve(code)));

    const guard = setTimeout(() => {
        console.error("FAIL: timed out");
        server.kill();
        process.exit(1);
    }, timeoutMs);

    // Tells the server to quit; with waitForExit the server's own exit code
    // is one more check. Ends this process.
    async function finish({ waitForExit = false } = {}) {
        clearTimeout(guard);
        server.stdin.write("quit\n");
        server.stdin.end();
        if (waitForExit) {
            const code = await ended;
            check(code === 0, `the server ended (${code})`);
        }
        process.exit(failures === 0 ? 0 : 1);
    }

    return { check, fail, nextLine, command, finish };
}
