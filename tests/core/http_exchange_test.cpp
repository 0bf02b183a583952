// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/http_exchange.h"

#include <gtest/gtest.h>

#include <map>

namespace wheelwatcher {

namespace {

using Progress = HttpResponseReader::Progress;

std::string Repeated(const std::string& line, int times) {
  std::string lines;
  for (int i = 0; i < times; ++i) lines += line;
  return lines;
}

struct ReadCase {
  const char* name;
  std::string response;
  bool closedAfter;  // the server closes the connection after the bytes
  Progress expected;
  int status;
  std::string body;
};

// Fed whole, and fed one byte at a time, the reader must come to the same end.
TEST(HttpResponseReaderTest, ReadsEveryWayABodyCanBeFramed) {
  const std::string big(kMaxDocumentBytes, 'x');
  const ReadCase cases[] = {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more", false,
       Progress::kComplete, 200, "hello"},
      {"until close", "HTTP/1.0 200 OK\r\n\r\nhello", true, Progress::kComplete, 200, "hello"},
      {"bare line ends", "HTTP/1.1 404 Nope\nContent-Length: 2\n\nno", false, Progress::kComplete,
       404, "no"},
      {"chunked with extension and trailer",
       "HTTP/1.1 200 OK\r\ntransfer-encoding:  Chunked\r\n\r\n5;x=1\r\nhello\r\nA\r\n, world!!!\r\n"
       "0\r\nTrailer: t\r\n\r\n",
       false, Progress::kComplete, 200, "hello, world!!!"},
      {"interim answer first",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nA", false,
       Progress::kComplete, 200, "A"},
      {"no body for 304", "HTTP/1.1 304 Not Modified\r\nContent-Length: 9\r\n\r\n", false,
       Progress::kComplete, 304, ""},
      {"exactly the limit",
       "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(big.size()) + "\r\n\r\n" + big, false,
       Progress::kComplete, 200, big},
      {"over the limit until close", "HTTP/1.1 200 OK\r\n\r\n" + big + "y", true, Progress::kFailed,
       200, ""},
      {"chunk over the limit", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100001\r\n",
       false, Progress::kFailed, 200, ""},
      {"closed before the announced length", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello",
       true, Progress::kFailed, 200, ""},
      {"closed inside the chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel",
       true, Progress::kFailed, 200, ""},
      {"closed inside the head", "HTTP/1.1 200 OK\r\nContent-Le", true, Progress::kFailed, 200, ""},
      {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
       Progress::kFailed, 200, ""},
      {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, Progress::kFailed, 200,
       ""},
      {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, Progress::kFailed, 0, ""},
      {"endless head", "HTTP/1.1 200 OK\r\n" + std::string(70000, 'h'), false, Progress::kFailed,
       200, ""},
      {"endless lines without a colon", "HTTP/1.1 200 OK\r\n" + Repeated("no colon\r\n", 8000),
       false, Progress::kFailed, 200, ""},
      {"endless trailers",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nA\r\n0\r\n" +
           Repeated("T: x\r\n", 15000),
       false, Progress::kFailed, 200, ""},
      {"status of four digits", "HTTP/1.1 2000 X\r\nContent-Length: 1\r\n\r\nA", false,
       Progress::kFailed, 0, ""},
      {"version not a digit", "HTTP/1.Q 200 OK\r\nContent-Length: 1\r\n\r\nA", false,
       Progress::kFailed, 0, ""},
      {"status without a reason", "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nA", false,
       Progress::kComplete, 200, "A"},
      {"two different lengths",
       "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nAB", false,
       Progress::kFailed, 200, ""},
      {"one length twice", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nA",
       false, Progress::kComplete, 200, "A"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool byteByByte : {false, true}) {
      SCOPED_TRACE(byteByByte ? "byte by byte" : "whole");
      HttpResponseReader reader;
      Progress progress = Progress::kNeedMore;
      if (byteByByte) {
        for (std::size_t i = 0; i < c.response.size() && progress == Progress::kNeedMore; ++i) {
          progress = reader.Feed(std::string_view(c.response).substr(i, 1));
        }
      } else {
        progress = reader.Feed(c.response);
      }
      if (c.closedAfter && progress == Progress::kNeedMore) progress = reader.FeedEnd();
      EXPECT_EQ(progress, c.expected);
      EXPECT_EQ(reader.status(), c.status);
      EXPECT_TRUE(reader.body() == c.body) << reader.body().size() << " bytes";
    }
  }
}

struct RouteCase {
  const char* name;
  std::map<std::string, std::string> environment;
  std::string server;
  std::optional<HttpRoute> expected;
};

TEST(ChooseHttpRouteTest, FollowsTheProxyVariablesAsLibcurlDoes) {
  const auto direct = [](std::string host) {
    return HttpRoute{std::move(host), 80, "/u.xml?v=1", ""};
  };
  const HttpRoute viaProxy{"proxy.lan", 3128, "http://updates.example.com/u.xml?v=1", ""};
  const RouteCase cases[] = {
      {"no variables", {}, "updates.example.com", direct("updates.example.com")},
      {"http_proxy", {{"http_proxy", "http://proxy.lan:3128/"}}, "updates.example.com", viaProxy},
      {"upper-case HTTP_PROXY is not read",
       {{"HTTP_PROXY", "http://proxy.lan:3128"}},
       "updates.example.com",
       direct("updates.example.com")},
      {"ALL_PROXY without scheme",
       {{"ALL_PROXY", "proxy.lan:3128"}},
       "updates.example.com",
       viaProxy},
      {"default proxy port",
       {{"all_proxy", "proxy.lan"}},
       "updates.example.com",
       HttpRoute{"proxy.lan", 1080, "http://updates.example.com/u.xml?v=1", ""}},
      {"credentials, percent-encoded",
       {{"http_proxy", "http://us%40er:p%3Ass@proxy.lan:3128"}},
       "updates.example.com",
       HttpRoute{"proxy.lan", 3128, "http://updates.example.com/u.xml?v=1",
                 "Basic dXNAZXI6cDpzcw=="}},
      {"IPv6 proxy",
       {{"http_proxy", "http://[::1]:3128"}},
       "[2001:db8::1]",
       HttpRoute{"::1", 3128, "http://[2001:db8::1]/u.xml?v=1", ""}},
      {"no_proxy domain suffix",
       {{"http_proxy", "proxy.lan:3128"}, {"no_proxy", "other.org, .Example.COM"}},
       "updates.example.com",
       direct("updates.example.com")},
      {"no_proxy suffix only at a dot",
       {{"http_proxy", "proxy.lan:3128"}, {"no_proxy", "ample.com"}},
       "updates.example.com",
       viaProxy},
      {"NO_PROXY star",
       {{"http_proxy", "proxy.lan:3128"}, {"NO_PROXY", "*"}},
       "updates.example.com",
       direct("updates.example.com")},
      {"no_proxy CIDR block",
       {{"http_proxy", "proxy.lan:3128"}, {"no_proxy", "10.0.0.0/8"}},
       "10.1.2.3",
       direct("10.1.2.3")},
      {"no_proxy IPv6 address",
       {{"http_proxy", "proxy.lan:3128"}, {"no_proxy", "::1"}},
       "[::1]",
       direct("::1")},
      {"SOCKS proxy is refused, not bypassed",
       {{"all_proxy", "socks5://proxy.lan:1080"}},
       "updates.example.com",
       std::nullopt},
      {"bad proxy port", {{"http_proxy", "proxy.lan:99999"}}, "updates.example.com", std::nullopt},
      {"no proxy host", {{"http_proxy", "http://user@"}}, "updates.example.com", std::nullopt},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DocumentFetchRequest request{c.server, "/u.xml?v=1", 80, "wheelwatcher"};
    const auto route = ChooseHttpRoute(request, [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    ASSERT_EQ(route.has_value(), c.expected.has_value());
    if (!route) continue;
    EXPECT_EQ(route->connectHost, c.expected->connectHost);
    EXPECT_EQ(route->connectPort, c.expected->connectPort);
    EXPECT_EQ(route->requestTarget, c.expected->requestTarget);
    EXPECT_EQ(route->proxyAuthorization, c.expected->proxyAuthorization);
  }
}

TEST(FormatDocumentRequestTest, NamesTheHostWithItsPortAndAsksPastEveryCache) {
  const DocumentFetchRequest request{"127.0.0.1", "/u.xml", 8080, "wheelwatcher"};
  const HttpRoute route{"proxy.lan", 3128, "http://127.0.0.1:8080/u.xml", "Basic eDp5"};
  EXPECT_EQ(FormatDocumentRequest(request, route),
            "GET http://127.0.0.1:8080/u.xml HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n"
            "User-Agent: wheelwatcher\r\nAccept: */*\r\nProxy-Authorization: Basic eDp5\r\n"
            "Cache-Control: no-cache\r\nPragma: no-cache\r\nConnection: close\r\n\r\n");
}

}  // namespace

}  // namespace wheelwatcher
