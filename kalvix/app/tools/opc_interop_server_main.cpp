// A program the OPC UA interop tests run: the OPC server on 127.0.0.1 with
// an ephemeral port (printed as "PORT n"), fed with two scripted loggers as
// a live session feeds them. Commands on standard input: "update" (logger
// 1234's sequence number 42 and new readings), "tick" (one more round of
// telemetry from both loggers: sequence numbers, battery levels, internal
// temperature and readings move on), "burst" (five such rounds at once, as
// the program receives a radio logger's samples), "stop" (the session ends: both
// loggers stopped), "reset" (every item removed), "quit". Each answers "OK".
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/opc/opc_server.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    COPCServer server;
    server.SetClassId(SOPCKitGuid{0xCECF85F5, 0xFC97, 0x41DC, {0xA3, 0x17, 0x09, 0x17, 0xDA, 0xCB, 0x80, 0x71}});
    server.SetKitPath(argc > 1 ? argv[1] : "");
    server.SetListenAddress("127.0.0.1:0");
    server.Start(250);
    if (!server.IsOPCUARunning()) {
        std::fprintf(stderr, "the OPC UA server did not start\n");
        return 1;
    }
    COPCLoggerTags tags(server);
    tags.Reset();
    const struct {
        int transmitter;
        long logger;
        const char* readings;
    } loggers[] = {{7, 1234, "12.5, 13.0, , 14.25"}, {8, 5678, "100.25, 101.5"}};
    for (const auto& l : loggers) {
        tags.UpdateProperty(l.transmitter, l.logger, kOpcReadings, l.readings);
        tags.UpdateProperty(l.transmitter, l.logger, kOpcModuleUnits, "C, C, C");
        tags.UpdateProperty(l.transmitter, l.logger, kOpcModuleType, "K, K, T");
        tags.UpdateProperty(l.transmitter, l.logger, kOpcProbeNumbers, "1, 2, 3");
        const int16_t running = 0;
        tags.UpdateProperty(l.transmitter, l.logger, kOpcStopped, &running);
        tags.UpdateProperty(l.transmitter, l.logger, kOpcFirmwareVersion, "4.2");
    }
    std::printf("PORT %u\n", static_cast<unsigned>(server.OPCUAPort()));
    std::fflush(stdout);
    std::string command;
    int round = 0;
    while (std::getline(std::cin, command) && command != "quit") {
        for (int rounds = command == "tick" ? 1 : command == "burst" ? 5 : 0; rounds > 0; --rounds) {
            ++round;
            for (const auto& l : loggers) {
                const int32_t sequence = 100 + round;
                const int32_t battery = 100 - round;
                tags.UpdateProperty(l.transmitter, l.logger, kOpcSequenceID, &sequence);
                tags.UpdateProperty(l.transmitter, l.logger, kOpcBatteryLevel, &battery);
                const std::string temperature = std::to_string(20 + round) + ".5";
                tags.UpdateProperty(l.transmitter, l.logger, kOpcInternalTemperature, temperature.c_str());
                std::string readings;
                for (int p = 0; p < 3; ++p)
                    readings += (p ? ", " : "") + std::to_string(round * 10 + p) + ".25";
                tags.UpdateProperty(l.transmitter, l.logger, kOpcReadings, readings.c_str());
            }
        }
        if (command == "stop") {
            const int16_t stopped = 1;
            for (const auto& l : loggers)
                tags.UpdateProperty(l.transmitter, l.logger, kOpcStopped, &stopped);
        } else if (command == "update") {
            const int32_t sequence = 42;
            tags.UpdateProperty(7, 1234, kOpcSequenceID, &sequence);
            tags.UpdateProperty(7, 1234, kOpcReadings, "20.5, 21.5");
        } else if (command == "reset") {
            tags.Reset();
        }
        std::printf("OK\n");
        std::fflush(stdout);
    }
    return 0;
}
