/*
 * Sends requests to a small local server and checks how each one ends: a 2xx answer succeeds,
 * anything else fails with an error text. Get returns a request and Poll moves the transfers on,
 * so WaitDone polls until the request is done and the results can be read. An address with a
 * refused scheme is done as soon as Get returns. In the NetModule test the frames of the harness
 * do the polling.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/net/NetModule.h"
#include "engine/testing/Harness.h"
#include "tests/support/LocalHttpServer.h"

using namespace engine;
using testsupport::LocalHttpServer;

namespace
{
// Polls until the request ends; the deadline only turns a hang into a failure.
void WaitDone(HttpClient& client, const HttpRequest& r)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!r.isDone() && std::chrono::steady_clock::now() < deadline)
    {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failed ASSERT leaves only this helper, so the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(r.isDone()) << r.url();
}

class HttpClientTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(server.running()); }
    // Declared before the client, so it is destroyed after it and the server outlives any transfer
    // still open.
    LocalHttpServer server;
    HttpClient client;
};

struct Case
{
    const char* path;
    bool succeeds;
    long status;           // -1: not checked (curl may stop before it reads one)
    const char* errorPart; // a piece of the error text
};

TEST_F(HttpClientTest, OnlyA2xxAnswerSucceedsAndEveryFailureSaysWhy)
{
    HttpOptions opts;
    // The 5000-byte answers go over this cap and must fail even when the status is 200. The
    // one-second stall limit ends the silent answer long before WaitDone gives up.
    opts.maxBytes = 1000;
    opts.stallSeconds = 1;
    const Case cases[] = {
        {"/status/404", false, 404, "HTTP 404"},
        {"/status/500", false, 500, "HTTP 500"},
        {"/status/301", false, 301, "HTTP 301"}, // a redirect without a place to go
        {"/status/204", true, 204, ""},
        {"/big/5000", false, -1, ""},
        {"/bigchunked/5000", false, 200, "maior que 1000"},
        {"/stall", false, 200, "nenhum dado"},
        {"/redirect-file", false, 302, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        auto r = client.Get(server.Url(c.path), opts);
        WaitDone(client, *r);
        EXPECT_EQ(r->succeeded(), c.succeeds) << r->error();
        // The error text is empty exactly when the request succeeded, so neither can change
        // without the other.
        EXPECT_EQ(r->error().empty(), c.succeeds) << r->error();
        EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << r->error();
        if (c.status >= 0)
        {
            EXPECT_EQ(r->responseCode(), c.status);
        }
    }
}

TEST_F(HttpClientTest, AnErrorPageKeepsItsBodyButNeverCountsAsSuccess)
{
    auto r = client.Get(server.Url("/status/404"));
    WaitDone(client, *r);
    EXPECT_FALSE(r->succeeded());
    // The body stays readable after a failure, so a caller has to ask succeeded() before it trusts
    // text().
    EXPECT_EQ(r->text(), "<html>nada aqui</html>");
}

TEST_F(HttpClientTest, TextAndRedirectsWithinTheCap)
{
    auto plain = client.Get(server.Url("/hello"));
    auto moved = client.Get(server.Url("/redirect/redirect/hello"));
    HttpOptions one;
    // The address takes two redirects to reach /hello. The default options follow both; a limit of
    // one stops at the second.
    one.maxRedirects = 1;
    auto tooFar = client.Get(server.Url("/redirect/redirect/hello"), one);
    // Poll takes no request and serves the whole client, so waiting for the first request moves
    // the other two along as well.
    WaitDone(client, *plain);
    WaitDone(client, *moved);
    WaitDone(client, *tooFar);
    EXPECT_TRUE(plain->succeeded()) << plain->error();
    EXPECT_EQ(plain->text(), "olá\n");
    EXPECT_TRUE(moved->succeeded()) << moved->error();
    EXPECT_EQ(moved->text(), "olá\n");
    EXPECT_FALSE(tooFar->succeeded());
}

TEST_F(HttpClientTest, ARedirectToAFileAddressNeverReadsTheFile)
{
    auto r = client.Get(server.Url("/redirect-file"));
    WaitDone(client, *r);
    EXPECT_FALSE(r->succeeded());
    // The redirect itself is answered, with status 302 in the table above, but no byte of a file
    // may end up in the request.
    EXPECT_TRUE(r->data().empty());
}

TEST_F(HttpClientTest, ARefusedConnectionFails)
{
    int port = testsupport::UnusedLocalPort();
    ASSERT_GT(port, 0);
    auto r = client.Get("http://127.0.0.1:" + std::to_string(port) + "/hello");
    WaitDone(client, *r);
    EXPECT_FALSE(r->succeeded());
    // No HTTP answer ever arrived, so the code stays 0 and the error text alone tells what
    // happened.
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_FALSE(r->error().empty());
}

TEST_F(HttpClientTest, AnAbortedTransferEndsAsCancelled)
{
    auto r = client.Get(server.Url("/stall"));
    // Aborted before the first Poll, and still waited for, since the request has to reach its done
    // state like any other.
    r->Abort();
    WaitDone(client, *r);
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->error(), "cancelado");
    // An aborted transfer must also leave the client's list of running ones.
    EXPECT_EQ(client.active(), 0);
}

TEST(HttpClient, OtherSchemesAreRefusedBeforeAnyTransfer)
{
    HttpClient client;
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "", "http://"})
    {
        auto r = client.Get(url);
        // Checked without a single Poll: the refusal is complete when Get returns, and no transfer
        // is ever counted as active.
        EXPECT_TRUE(r->isDone()) << url;
        EXPECT_FALSE(r->succeeded()) << url;
        EXPECT_NE(r->error().find("recusado"), std::string::npos) << url;
    }
    EXPECT_EQ(client.active(), 0);
}

TEST(NetModule, RequestsMoveOnWithTheFrames)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.running());
    engine::testing::Harness h;
    h.NewScene();
    ASSERT_NE(h.runtime().GetModule<NetModule>(), nullptr);
    auto r = Http::Get(server.Url("/hello"));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!r->isDone() && std::chrono::steady_clock::now() < deadline)
    {
        h.Step();
        // Frames can run faster than real time, so the pause gives the answer time to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->text(), "olá\n");
}
} // namespace
