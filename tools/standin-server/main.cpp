// zavik-standin-server <download folder> <port> [<scenario file>] [--served <file>]:
// serves the folder at http://127.0.0.1:<port>/downloads/ and the RealTraffic
// service at http://127.0.0.1:<port>/v4/... from the scenario (the built-in one
// when none is given) until interrupted (port 0: any free port). With --served
// every live record it sends goes into the CSV file too (tools/trace_summary
// marks them as the received points).

#include "rt_endpoints.h"
#include "rt_scenario.h"
#include "standin_server.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::filesystem::path servedFile;
    if (argc >= 5 && std::string(argv[argc - 2]) == "--served") {
        servedFile = argv[argc - 1];
        argc -= 2;
    }
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: zavik-standin-server <download folder> <port> [<scenario file>] [--served <file>]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "not a folder: " << folder << "\n";
        return 2;
    }
    char* end = nullptr;
    const long port = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || port < 0 || port > 65535) {
        std::cerr << "not a port: " << argv[2] << "\n";
        return 2;
    }

    // Blocked before the server's threads start, so only sigwait sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    standin::RtScenario scenario;
    try {
        scenario = argc == 4 ? standin::gf_loadRtScenario(argv[3]) : standin::gf_defaultRtScenario();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }

    standin::StandinServer server;
    server.serveDownloads(folder);
    standin::RtEndpoints realTraffic(server, std::move(scenario));
    if (!servedFile.empty()) {
        realTraffic.service().recordServedPositions(servedFile);
    }
    try {
        server.start(static_cast<int>(port));
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::cout << "serving " << folder.string() << " at " << server.downloadBaseUrl() << std::endl;
    std::cout << "RealTraffic at " << server.baseUrl() << " ("
              << (argc == 4 ? std::string(argv[3]) : std::string("built-in scenario")) << ")" << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
