#pragma once
#include <string>

namespace testsupport
{
/// The fixture HTTP server (tests/fixtures/net/http_fixture.py) on 127.0.0.1 and a free port, for as long
/// as this object lives. The server also ends by itself when the test process goes away.
class LocalHttpServer
{
  public:
    /// root: the folder whose files /files/<name> serves.
    explicit LocalHttpServer(const std::string& root = ".");
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    /// "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path) const;

  private:
    int pid_ = -1;
    int stdinFd_ = -1;
    int port_ = 0;
};

/// A port on 127.0.0.1 where nothing listens (bound, then closed again).
int UnusedLocalPort();

/// A silent MPEG-1 layer III file of about the given length.
std::string SilentMp3(float seconds);
} // namespace testsupport
