// What the OPC UA interop clients share: the interop server program started
// as a child (its arguments from the command line), its answers read line by
// line, the ok/FAIL report of each check, a guard against a hung test, and
// the clean end (the server told to quit, the exit code from the checks).
// A server that ends before it is told to fails the test at once with its
// exit code or signal; when the guard ends a hung test it says which command
// waited for its answer and prints the server's threads' stacks (with gdb,
// where it is there), so the failure shows where the server stood.
import { spawn, spawnSync } from "node:child_process";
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
    let asked = null;
    async function command(text) {
        asked = text;
        server.stdin.write(`${text}\n`);
        const answer = await nextLine();
        asked = null;
        return answer;
    }
    let finishing = false;
    let running = true;
    const ended = new Promise((resolve) =>
        server.on("exit", (code, signal) => {
            running = false;
            if (!finishing) {
                console.error(`FAIL: the interop server ended by itself (${signal ? `signal ${signal}` : `exit code ${code}`})` +
                              (asked ? ` while "${asked}" waited for its answer` : ""));
                process.exit(1);
            }
            resolve(code);
        }));

    function printServerStacks() {
        const gdb = spawnSync("gdb", ["-p", String(server.pid), "-batch", "-nx", "-q",
                                      "-ex", "set pagination off", "-ex", "thread apply all bt"],
                              { encoding: "utf8", timeout: 60000 });
        if (gdb.error) {
            console.error(`(no gdb for the server's stacks: ${gdb.error.message})`);
            return;
        }
        console.error(`---- the interop server's threads:\n${gdb.stdout}${gdb.stderr}`);
    }
    const guard = setTimeout(() => {
        console.error("FAIL: timed out" + (asked ? ` waiting for the server's answer to "${asked}"` : "") +
                      (running ? "" : " (the server had ended)"));
        if (running)
            printServerStacks();
        server.kill();
        process.exit(1);
    }, timeoutMs);

    // Tells the server to quit; with waitForExit the server's own exit code
    // is one more check. Ends this process.
    async function finish({ waitForExit = false } = {}) {
        clearTimeout(guard);
        finishing = true;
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
