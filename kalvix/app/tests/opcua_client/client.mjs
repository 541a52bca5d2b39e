// A real OPC UA client (node-opcua) against the program's OPC server: starts
// the interop server program (argument 1, the kit path as argument 2),
// connects anonymously with security None, browses, reads, writes and
// checks what a plant system would see. Exit code 0 when every check holds.
import {
    AttributeIds,
    DataType,
    MessageSecurityMode,
    OPCUAClient,
    SecurityPolicy,
    StatusCodes,
} from "node-opcua-client";
import { startInteropServer } from "./interop_harness.mjs";

const { check, fail, nextLine, command, finish } = startInteropServer(process.argv, 60000);

try {
    const first = await nextLine();
    const port = Number(first.split(" ")[1]);
    check(first.startsWith("PORT ") && port > 0, `server listens (${first})`);
    const url = `opc.tcp://127.0.0.1:${port}`;
    const client = OPCUAClient.create({
        applicationName: "KalvixInteropTest",
        endpointMustExist: false,
        securityMode: MessageSecurityMode.None,
        securityPolicy: SecurityPolicy.None,
        connectionStrategy: { maxRetry: 0, initialDelay: 100, maxDelay: 200 },
    });
    await client.connect(url);
    const endpoints = await client.getEndpoints();
    check(endpoints.length === 1, "one endpoint");
    check(endpoints[0].securityMode === MessageSecurityMode.None, "security mode None");
    check(endpoints[0].securityPolicyUri === SecurityPolicy.None, "security policy None");
    check(endpoints[0].userIdentityTokens.length === 1 && endpoints[0].userIdentityTokens[0].tokenType === 0,
          "an anonymous token only");

    const session = await client.createSession();
    const objects = await session.browse("ns=0;i=85");
    const folder = objects.references.find((r) => r.browseName.name === "Vantrel");
    check(folder !== undefined, "Objects holds the folder \"Vantrel\"");
    check(folder && folder.nodeId.toString() === "ns=1;i=50000", "the folder is ns=1;i=50000");
    check(folder && folder.typeDefinition.toString() === "ns=0;i=61", "the folder is a FolderType");

    const items = await session.browse("ns=1;i=50000");
    const names = items.references.map((r) => r.browseName.name);
    const properties = names.filter((n) => n.startsWith("Logger1234.") && !n.includes("["));
    check(names.includes("Logger1234.TransmitterID"), "ns=1;s=Logger1234.TransmitterID is in the folder");
    check(properties.length === 14, `14 property items of logger 1234 (${properties.length})`);
    for (const list of ["Readings", "ModuleType", "ModuleUnits", "ProbeNumbers"])
        check(!names.includes(`Logger1234.${list}`), `no node for ${list}`);
    check(names.includes("Logger5678.TransmitterID"), "the second logger is there too");
    check(items.references.every((r) => r.nodeId.toString() === `ns=1;s=${r.browseName.name}`),
          "every item's node id is its name");

    const read = async (id) => session.read({ nodeId: id, attributeId: AttributeIds.Value });
    const expectValue = async (id, type, value, what) => {
        const dv = await read(id);
        check(dv.statusCode.isGood() && dv.value.dataType === type && dv.value.value === value,
              `${what} (${dv.statusCode.name} ${DataType[dv.value.dataType]} ${dv.value.value})`);
    };
    await expectValue("ns=1;s=Logger1234.TransmitterID", DataType.Int32, 7, "TransmitterID is Int32 7");
    await expectValue("ns=1;s=Logger1234.Stopped", DataType.Boolean, false, "Stopped is Boolean false");
    await expectValue("ns=1;s=Logger1234.SerialNumber", DataType.String, "1234", "SerialNumber is String \"1234\"");
    await expectValue("ns=1;s=Logger1234.Reading[0]", DataType.Float, 12.5, "Reading[0] is Float 12.5");
    await expectValue("ns=1;s=Logger1234.Reading[2]", DataType.Float, 14.25, "Reading[2] is Float 14.25");
    const dataType = await session.read({ nodeId: "ns=1;s=Logger1234.DeviceType", attributeId: AttributeIds.DataType });
    check(dataType.value.value.toString() === "ns=0;i=6", "DeviceType's data type is Int32");
    const access = await session.read({ nodeId: "ns=1;s=Logger1234.DeviceType", attributeId: AttributeIds.AccessLevel });
    check(access.value.value === 1, "read-only access level");

    const written = await session.write({
        nodeId: "ns=1;s=Logger1234.DeviceType",
        attributeId: AttributeIds.Value,
        value: { value: { dataType: DataType.Int32, value: 5 } },
    });
    check(written === StatusCodes.BadNotWritable, `a write gets BadNotWritable (${written.name})`);
    const unknown = await read("ns=1;s=Logger9999.TransmitterID");
    check(unknown.statusCode === StatusCodes.BadNodeIdUnknown, `an unknown node gets BadNodeIdUnknown (${unknown.statusCode.name})`);

    const manufacturer = await read("ns=0;i=2263");
    check(manufacturer.value.value === "Vantrel", "manufacturer \"Vantrel\"");
    const product = await read("ns=0;i=2261");
    check(product.value.value === "Vantrel OPC UA Server", "product \"Vantrel OPC UA Server\"");
    const namespaces = await read("ns=0;i=2255");
    check(namespaces.value.value.length === 2, "two namespaces");

    check((await command("update")) === "OK", "update");
    await expectValue("ns=1;s=Logger1234.SequenceID", DataType.Int32, 42, "Good status and the value after an update");
    await expectValue("ns=1;s=Logger1234.Reading[0]", DataType.Float, 20.5, "the reading after an update");

    check((await command("reset")) === "OK", "reset");
    const empty = await session.browse("ns=1;i=50000");
    check(empty.statusCode.isGood() && empty.references.length === 0, "an empty folder after the reset");

    await session.close();
    await client.disconnect();
} catch (error) {
    fail(error);
}
await finish();
