#include "foundation/files/download.h"
#include "foundation/files/transfer_protocols.h"
#include "standin_server.h"
#include "support/logged_test.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace fs = std::filesystem;

namespace {

// A listening socket of "another host": 127.0.0.2 is this machine too, but not
// one of the addresses plain http may go to, so a test can see whether anything
// ever connected.
class OtherHost {
public:
    OtherHost()
    {
        // Non-blocking, so that accept in connected() returns at once when nobody has called.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port 0 lets the system pick a free port, which getsockname reads back below.
        address.sin_port = 0;
        ::inet_pton(AF_INET, "127.0.0.2", &address.sin_addr);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 4) != 0) {
            // On failure port_ stays 0, which listening() reports; the destructor still closes a
            // socket that was opened.
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~OtherHost()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time.
    OtherHost(const OtherHost&) = delete;
    OtherHost& operator=(const OtherHost&) = delete;

    bool listening() const { return port_ != 0; }
    std::string url(const std::string& path) const { return "http://127.0.0.2:" + std::to_string(port_) + path; }
    // True when a connection came in (and takes it).
    bool connected() const
    {
        // The system completes connections into the listen queue by itself, so a client that
        // connected earlier is still found here. One call takes one connection from the queue.
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client >= 0) {
            ::close(client);
            return true;
        }
        return false;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

class TransferProtocolsTest : public ztest::LoggedTest {};

}  // namespace

TEST(TransferRule, HttpsAnywhereHttpOnlyOnThisMachine)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    // Scheme and host are compared without regard to case, and the host has to match in full:
    // "127.0.0.1.example.com" merely begins like a local address. A URL without a scheme is
    // refused.
    const Case cases[] = {
        {"https://downloads.example.com/downloads/dbase/dbase.zip", true},
        {"HTTPS://downloads.example.com/", true},
        {"http://127.0.0.1:8080/downloads/", true},
        {"http://localhost/downloads/", true},
        {"http://LOCALHOST:1/", true},
        {"http://[::1]:8080/", true},
        {"http://downloads.example.com/downloads/", false},
        {"http://127.0.0.2/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost.example.com/", false},
        {"ftp://127.0.0.1/dbase.zip", false},
        {"file:///etc/passwd", false},
        {"downloads.example.com/dbase.zip", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gf_transferAllowed(c.url), c.allowed) << c.url;
    }
}

TEST_F(TransferProtocolsTest, PlainHttpToAnotherHostIsRefusedBeforeAnyConnection)
{
    OtherHost other;
    // Without a listener the later checks that nothing connected would pass while proving nothing.
    ASSERT_TRUE(other.listening());
    const CurlHandle handle = gf_newCurlHandle();
    ASSERT_TRUE(handle);

    // The downloader: refused and logged, no file, nothing connected.
    const std::string url = other.url("/downloads/release/setup_Zavik_v10.5.0.zip");
    EXPECT_FALSE(gf_downloadToFile(handle.get(), url, "setup.zip", true, gf_downloadLimits(DownloadKind::installer)));
    EXPECT_TRUE(logHas("===> download refused: " + url + " is neither https nor on this machine"));
    EXPECT_FALSE(fs::exists("setup.zip"));
    EXPECT_FALSE(fs::exists("setup.zip.part"));
    EXPECT_FALSE(other.connected());

    // libcurl itself, set up by the rule (the RealTraffic client's way), refuses as well.
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    gf_restrictTransferProtocols(handle.get(), url);
    EXPECT_EQ(curl_easy_perform(handle.get()), CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_FALSE(other.connected());
}

TEST_F(TransferProtocolsTest, ARedirectIsNeverFollowedToPlainHttp)
{
    OtherHost other;
    ASSERT_TRUE(other.listening());
    standin::StandinServer server;
    const std::string target = other.url("/installer.zip");
    // The handler keeps a reference to target, so target has to live as long as requests are
    // served.
    server.http().Get("/moved", [&target](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(target);
    });
    server.start();
    const std::string url = server.baseUrl() + "/moved";

    const CurlHandle handle = gf_newCurlHandle();
    ASSERT_TRUE(handle);
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    // libcurl does not follow redirects by default, and the transfer would then end at the
    // redirect answer itself.
    curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
    // The plus turns the lambda into a plain function pointer, which the variadic curl_easy_setopt
    // needs. Returning the full size tells libcurl that the data was taken; a smaller number would
    // abort the transfer.
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t n, void*) {
        return size * n;
    });
    gf_restrictTransferProtocols(handle.get(), url);
    EXPECT_EQ(curl_easy_perform(handle.get()), CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_FALSE(other.connected());
    // Stopped by hand because target was declared after the server and is therefore destroyed
    // before it.
    server.stop();
}
