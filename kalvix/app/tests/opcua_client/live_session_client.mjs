// A plant's OPC UA client (node-opcua) watching the program's live session:
// it connects to the program's server (argument 1, its opc.tcp address),
// waits for a logger's items, subscribes to every logger's SequenceID,
// Reading[0] and Stopped (publishing every 100 ms, sampling every 50 ms, a
// queue long enough for a second of samples) and records each change until
// every logger it watches is stopped or the seconds of argument 2 have
// passed. It prints one JSON line: per logger the SequenceID and Reading[0]
// values in the order they came, their status codes, and whether Stopped
// turned true; before it, a line "good LOGGER N" each time a logger's
// SequenceID changes, N its good values so far, so that a test can end the
// session once enough were seen. Everything it keeps (its certificate)
// stays in the folder it runs from. Exit code 0 when it could watch at all.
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
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const endpoint = process.argv[2];
const seconds = Number(process.argv[3] || 60);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const deadline = Date.now() + seconds * 1000;

const client = OPCUAClient.create({
    applicationName: "PlantHistorian",
    endpointMustExist: false,
    securityMode: MessageSecurityMode.None,
    securityPolicy: SecurityPolicy.None,
    connectionStrategy: { maxRetry: 3, initialDelay: 200, maxDelay: 500 },
    keepSessionAlive: true,
    clientCertificateManager: new OPCUACertificateManager({
        rootFolder: path.join(here, "pki"),
        automaticallyAcceptUnknownCertificate: true,
    }),
});
try {
    await client.connect(endpoint);
    const session = await client.createSession();
    // The loggers of the session, as soon as their items are there.
    let loggers = [];
    while (Date.now() < deadline) {
        const browsed = await session.browse("ns=1;i=50000");
        loggers = browsed.references.map((r) => r.browseName.name)
            .filter((n) => n.endsWith(".SequenceID")).map((n) => n.slice(0, -".SequenceID".length));
        if (loggers.length > 0)
            break;
        await sleep(100);
    }
    const subscription = ClientSubscription.create(session, {
        requestedPublishingInterval: 100,
        requestedLifetimeCount: 100,
        requestedMaxKeepAliveCount: 10,
        maxNotificationsPerPublish: 0,
        publishingEnabled: true,
        priority: 1,
    });
    await new Promise((resolve, reject) => {
        subscription.once("started", resolve);
        subscription.once("internal_error", reject);
    });
    const seen = {};
    const items = [];
    for (const logger of loggers) {
        seen[logger] = { sequence: [], reading: [], statuses: [], stopped: false };
        for (const [item, record] of [["SequenceID", "sequence"], ["Reading[0]", "reading"], ["Stopped", null]]) {
            const monitored = ClientMonitoredItem.create(
                subscription,
                { nodeId: `ns=1;s=${logger}.${item}`, attributeId: AttributeIds.Value },
                { samplingInterval: 50, queueSize: 100, discardOldest: false },
                TimestampsToReturn.Both,
            );
            monitored.on("changed", (dv) => {
                if (record === null) {
                    seen[logger].stopped = dv.value.value === true;
                    return;
                }
                seen[logger][record].push(dv.value.value);
                if (record === "sequence") {
                    seen[logger].statuses.push(dv.statusCode.name);
                    // How far the watch has come, for whoever waits on it.
                    const good = seen[logger].statuses.filter((s) => s === "Good").length;
                    console.log(`good ${logger} ${good}`);
                }
            });
            items.push(monitored);
        }
    }
    while (Date.now() < deadline && !(loggers.length > 0 && loggers.every((l) => seen[l].stopped)))
        await sleep(50);
    // The last notifications of the session's end.
    await sleep(300);
    console.log(JSON.stringify({ loggers: seen }));
    await subscription.terminate();
    await session.close();
    await client.disconnect();
    process.exit(0);
} catch (error) {
    console.error(`live session client: ${error.message}`);
    process.exit(1);
}
