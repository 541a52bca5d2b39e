// A plant's OPC UA client (node-opcua), on its own: it starts the interop
// server (argument 1), which feeds two loggers as a live session does,
// browses their items, subscribes to ten of them as a SCADA or historian
// would, and checks that every change arrives once and within two
// publishing intervals, that a keep-alive comes while nothing changes, that
// five changes made at once (a radio logger's samples reach the program five
// at a time) all arrive, in order, within its queue of 10, and that the
// session's end (the loggers stopped) reaches it before it ends
// its subscription and session cleanly. Everything it keeps (its
// certificate) stays in the folder it runs from. Exit code 0 when every
// check holds.
import {
    AttributeIds,
    ClientMonitoredItem,
    ClientSubscription,
    MessageSecurityMode,
    OPCUAClient,
    SecurityPolicy,
    TimestampsToReturn,
} from "node-opcua-client";
import { OPCUACertificateManager } from "node-opcua-certificate-manager";
import path from "node:path";
import { startInteropServer } from "./interop_harness.mjs";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const publishingInterval = 200;
const ticks = 20;

const { check, fail, nextLine, command, finish } = startInteropServer(process.argv, 120000);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The ten items: six of logger 1234, four of logger 5678; the Stopped
// items change only when the session ends.
const watched = [
    "Logger1234.SequenceID", "Logger1234.BatteryLevel", "Logger1234.InternalTemperature",
    "Logger1234.Reading[0]", "Logger1234.Reading[1]", "Logger1234.Reading[2]",
    "Logger5678.SequenceID", "Logger5678.Reading[0]",
    "Logger1234.Stopped", "Logger5678.Stopped",
];
const moving = watched.filter((n) => !n.endsWith(".Stopped"));
// What each tick makes of an item (the interop server's round k).
function expected(name, k) {
    if (name.endsWith(".SequenceID")) return 100 + k;
    if (name.endsWith(".BatteryLevel")) return 100 - k;
    if (name.endsWith(".InternalTemperature")) return `${20 + k}.5`;
    const reading = Number(name.match(/Reading\[(\d)\]/)[1]);
    return k * 10 + reading + 0.25;
}

let client;
try {
    const first = await nextLine();
    const port = Number(first.split(" ")[1]);
    check(first.startsWith("PORT ") && port > 0, `server listens (${first})`);
    client = OPCUAClient.create({
        applicationName: "PlantHistorian",
        endpointMustExist: false,
        securityMode: MessageSecurityMode.None,
        securityPolicy: SecurityPolicy.None,
        connectionStrategy: { maxRetry: 0, initialDelay: 100, maxDelay: 200 },
        keepSessionAlive: true,
        clientCertificateManager: new OPCUACertificateManager({
            rootFolder: path.join(here, "pki"),
            automaticallyAcceptUnknownCertificate: true,
        }),
    });
    await client.connect(`opc.tcp://127.0.0.1:${port}`);
    const session = await client.createSession();

    // What the server says it offers.
    const [perCall, profiles] = await session.read([
        { nodeId: "ns=0;i=11714", attributeId: AttributeIds.Value },
        { nodeId: "ns=0;i=2269", attributeId: AttributeIds.Value },
    ]);
    check(perCall.statusCode.isGood() && perCall.value.value > 0, `MaxMonitoredItemsPerCall ${perCall.value.value}`);
    check(profiles.value.value.includes("http://opcfoundation.org/UA-Profile/Server/EmbeddedDataChangeSubscription"),
          "the data change subscription profile is offered");

    // The live loggers' items.
    const browsed = await session.browse("ns=1;i=50000");
    const names = browsed.references.map((r) => r.browseName.name);
    for (const name of watched)
        check(names.includes(name), `${name} is in the folder`);

    const subscription = ClientSubscription.create(session, {
        requestedPublishingInterval: publishingInterval,
        requestedLifetimeCount: 100,
        requestedMaxKeepAliveCount: 5,
        maxNotificationsPerPublish: 0,
        publishingEnabled: true,
        priority: 1,
    });
    await new Promise((resolve, reject) => {
        subscription.once("started", resolve);
        subscription.once("internal_error", reject);
    });
    check(subscription.publishingInterval === publishingInterval,
          `publishing interval ${subscription.publishingInterval} ms`);
    let keepAlives = 0;
    subscription.on("keepalive", () => keepAlives++);

    const changes = new Map(watched.map((n) => [n, []]));
    const items = watched.map((name) => {
        const item = ClientMonitoredItem.create(
            subscription,
            { nodeId: `ns=1;s=${name}`, attributeId: AttributeIds.Value },
            { samplingInterval: publishingInterval, queueSize: 10, discardOldest: true },
            TimestampsToReturn.Both,
        );
        item.on("changed", (dv) => changes.get(name).push({ dv, at: Date.now() }));
        return item;
    });
    await Promise.all(items.map((item) => new Promise((resolve) => item.once("initialized", resolve))));
    const deadline = Date.now() + 4 * publishingInterval + 1000;
    while (Date.now() < deadline && watched.some((n) => changes.get(n).length === 0))
        await sleep(20);
    check(watched.every((n) => changes.get(n).length === 1), "one first value of each item");
    check(changes.get("Logger1234.Stopped")[0]?.dv.value.value === false, "logger 1234 runs");
    const first1234 = changes.get("Logger1234.SequenceID")[0]?.dv;
    check(first1234?.statusCode.isGood() && first1234.sourceTimestamp instanceof Date,
          "a good value with its source time");

    // Nothing changes for a while: keep-alives keep the subscription.
    await sleep(5 * publishingInterval * 2 + 500);
    check(keepAlives >= 1, `keep-alives while nothing changes (${keepAlives})`);
    check(watched.every((n) => changes.get(n).length === 1), "no notification without a change");

    // Every change, within two publishing intervals of its update.
    let latest = 0;
    let late = 0;
    for (let k = 1; k <= ticks; ++k) {
        const before = new Map(moving.map((n) => [n, changes.get(n).length]));
        if ((await command("tick")) !== "OK")
            throw new Error("tick refused");
        const updated = Date.now();
        const until = updated + 2 * publishingInterval + 1000;
        while (Date.now() < until && moving.some((n) => changes.get(n).length === before.get(n)))
            await sleep(5);
        for (const name of moving) {
            const got = changes.get(name).slice(before.get(name));
            if (got.length !== 1 || got[0].dv.value.value !== expected(name, k)) {
                check(false, `${name} after tick ${k}: ${got.map((g) => g.dv.value.value).join(", ")}`);
                continue;
            }
            const delay = got[0].at - updated;
            latest = Math.max(latest, delay);
            if (delay > 2 * publishingInterval)
                late++;
        }
        await sleep(publishingInterval / 2);
    }
    check(moving.every((n) => changes.get(n).length === 1 + ticks), `every change of ${ticks} ticks, once each`);
    check(late === 0, `each within two publishing intervals (latest ${latest} ms, ${late} late)`);

    // Five rounds at once: each item's five values, in order, none lost.
    const beforeBurst = new Map(moving.map((n) => [n, changes.get(n).length]));
    check((await command("burst")) === "OK", "burst");
    const burstUntil = Date.now() + 4 * publishingInterval + 1000;
    while (Date.now() < burstUntil && moving.some((n) => changes.get(n).length < beforeBurst.get(n) + 5))
        await sleep(5);
    for (const name of moving) {
        const got = changes.get(name).slice(beforeBurst.get(name)).map((g) => g.dv.value.value);
        const wanted = [1, 2, 3, 4, 5].map((i) => expected(name, ticks + i));
        check(JSON.stringify(got) === JSON.stringify(wanted), `${name} after the burst: ${got.join(", ")}`);
    }

    // The session ends: both loggers are reported stopped.
    check((await command("stop")) === "OK", "stop");
    const stopUntil = Date.now() + 2 * publishingInterval + 1000;
    while (Date.now() < stopUntil &&
           ["Logger1234.Stopped", "Logger5678.Stopped"].some((n) => changes.get(n).length < 2))
        await sleep(5);
    for (const name of ["Logger1234.Stopped", "Logger5678.Stopped"])
        check(changes.get(name)[1]?.dv.value.value === true, `${name} is true`);

    // A clean end: the subscription, the session and the connection.
    await subscription.terminate();
    await session.close();
    await client.disconnect();
    check(true, "subscription, session and connection ended");
} catch (error) {
    fail(error);
}
await finish({ waitForExit: true });
