/*
 * Runs a Python HTTP server as a child process for network tests, and offers two small helpers: a
 * free local port and silent MP3 data. The constructor starts the child with pipes on its input
 * and output and waits for the port on its first line. The destructor closes the input pipe,
 * signals the child and waits for it.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace testsupport
{
LocalHttpServer::LocalHttpServer(const std::string& root)
{
    int in[2];
    int out[2];
    if (pipe(in) != 0)
        return;
    if (pipe(out) != 0)
    {
        close(in[0]);
        close(in[1]);
        return;
    }
    std::string script = std::string(LAVOURA_SOURCE_DIR) + "/tests/fixtures/net/http_fixture.py";
    pid_ = fork();
    if (pid_ == 0)
    {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // The child must not keep the writing end of its own input, or it would never see that
        // input end.
        close(in[1]);
        close(out[0]);
        execlp("python3", "python3", script.c_str(), "--root", root.c_str(), static_cast<char*>(nullptr));
        // Reached only if the exec fails. It skips the exit handlers and buffers copied from the
        // parent.
        _exit(127);
    }
    close(in[0]);
    // With this copy open, the read below would never see the end of a child that died early.
    close(out[1]);
    stdinFd_ = in[1];
    // The first line is the port; a failed start closes the pipe and leaves the port at 0.
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line.push_back(c);
    close(out[0]);
    port_ = std::atoi(line.c_str());
}

LocalHttpServer::~LocalHttpServer()
{
    if (stdinFd_ >= 0)
        close(stdinFd_); // the server exits when its input ends
    if (pid_ > 0)
    {
        kill(pid_, SIGTERM);
        // Collects the child's exit status so that no zombie process stays behind.
        waitpid(pid_, nullptr, 0);
    }
}

std::string LocalHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int UnusedLocalPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname then reports.
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

std::string SilentMp3(float seconds)
{
    // 128 kbit/s, 44.1 kHz, mono: 417-byte frames of 1152 samples whose side information is all zero.
    std::string frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    frame[3] = '\xC0';
    // Rounds to the nearest whole frame, at least one: 1 second gives 38.28 + 0.5, cut to 38
    // frames, and 0 seconds gives 1.
    int count = std::max(1, static_cast<int>(seconds * 44100.0f / 1152.0f + 0.5f));
    std::string out;
    for (int i = 0; i < count; ++i)
        out += frame;
    return out;
}
} // namespace testsupport
