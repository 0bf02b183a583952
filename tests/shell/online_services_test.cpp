// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "online/document_fetch.h"
#include "online/external_links.h"
#include "online/sockets_layer.h"
#include "online/update_worker.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/wait_for.h"

namespace wheelwatcher {

namespace {

using Clock = std::chrono::steady_clock;
using Connection = LoopbackHttpServer::Connection;

// Stands in for the main window: keeps the busy count as it does, and checks the thread.
class BusyCountingWindow : public UpdateCheckObserver {
 public:
  void OnUpdateCheckStarted() override {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    ++busyCount;
    ++started;
  }
  void OnUpdateCheckFinished() override {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    if (busyCount > 0) --busyCount;
    ++finished;
    if (onFinished) onFinished();
  }

  int busyCount = 0;
  int started = 0;
  int finished = 0;
  std::function<void()> onFinished;
};

class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  struct Opened {
    QString url;
    Clock::time_point when;
  };
  std::vector<Opened> opened;

 public slots:
  void Open(const QUrl& url) { opened.push_back({url.toString(), Clock::now()}); }
};

class OnlineServicesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loopback must never go through a proxy the machine may have set.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    socketsLayer_ = new SocketsLayer;
    ASSERT_TRUE(socketsLayer_->Start());
  }
  static void TearDownTestSuite() {
    delete socketsLayer_;
    socketsLayer_ = nullptr;
  }

  void SetUp() override {
    QDesktopServices::setUrlHandler("http", &recorder_, "Open");
    QDesktopServices::setUrlHandler("https", &recorder_, "Open");
    QDesktopServices::setUrlHandler("file", &recorder_, "Open");
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
  }

  QStringList OpenedUrls() const {
    QStringList urls;
    for (const auto& opened : recorder_.opened) urls << opened.url;
    return urls;
  }

  static SocketsLayer* socketsLayer_;
  UrlRecorder recorder_;
};

SocketsLayer* OnlineServicesTest::socketsLayer_ = nullptr;

constexpr char kDownload[] = "http://downloads.example.com/wheelwatcher-5.0.0.5.tar.gz";

std::string Document(const std::string& name, const std::string& version,
                     const std::string& download = kDownload) {
  std::string document = "<?xml version=\"1.0\"?>\r\n<Update>\r\n";
  if (!name.empty()) document += "  <Program_Name>" + name + "</Program_Name>\r\n";
  document += "  <Program_Version>" + version + "</Program_Version>\r\n";
  document += "  <Application_Info_URL>http://www.example.com/</Application_Info_URL>\r\n";
  document += "  <Primary_Download_URL>" + download + "</Primary_Download_URL>\r\n</Update>\r\n";
  return document;
}

LoopbackHttpServer::Handler Answer(int status, const std::string& body) {
  return [status, body](const Connection& connection) {
    connection.Send(LoopbackHttpServer::Response(status, body));
  };
}

std::string PublishedDocument() {
  std::ifstream file(std::string(WHEELWATCHER_SOURCE_DIR) + "/online/server/update.xml");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Question(const std::string& name) {
  return "An update of " + name + " is now available.\nDo you wish to proceed with the update?";
}

enum class Reply { kYes, kNo };

struct CheckCase {
  const char* name;
  LoopbackHttpServer::Handler server;
  std::string currentVersion;
  Reply reply;
  // Empty when no question may be asked.
  std::string expectedQuestion;
  QStringList expectedOpened;
};

TEST_F(OnlineServicesTest, EachCheckEndsWithTheBusyCountBackAtZero) {
  const std::string newer = Document("Wheelwatcher", "5.0.0.5");
  const CheckCase cases[] = {
      {"newer version, Yes",
       Answer(200, newer),
       "V 5.004",
       Reply::kYes,
       Question("Wheelwatcher"),
       {kDownload}},
      {"newer version, No",
       Answer(200, newer),
       "V 5.004",
       Reply::kNo,
       Question("Wheelwatcher"),
       {}},
      {"same version",
       Answer(200, Document("Wheelwatcher", "5.0.0.4")),
       "V 5.004",
       Reply::kYes,
       "",
       {}},
      {"5.1 counts as 51",
       Answer(200, Document("Wheelwatcher", "5.1")),
       "V 5.004",
       Reply::kYes,
       "",
       {}},
      {"no current version",
       Answer(200, Document("Wheelwatcher", "0.0.0.1")),
       "",
       Reply::kYes,
       Question("Wheelwatcher"),
       {kDownload}},
      {"spaces in the name are kept",
       Answer(200, Document("  Wheel watcher ", "5.0.0.5")),
       "V 5.004",
       Reply::kNo,
       Question("  Wheel watcher "),
       {}},
      {"missing name",
       Answer(200, Document("", "5.0.0.5")),
       "V 5.004",
       Reply::kNo,
       Question(""),
       {}},
      {"entities in the name are shown as written",
       Answer(200, Document("&lt;b&gt;W&amp;", "5.0.0.5")),
       "V 5.004",
       Reply::kNo,
       Question("&lt;b&gt;W&amp;"),
       {}},
      {"status 404", Answer(404, newer), "V 5.004", Reply::kYes, "", {}},
      {"status 400 is read on",
       Answer(400, newer),
       "V 5.004",
       Reply::kYes,
       Question("Wheelwatcher"),
       {kDownload}},
      {"status 500", Answer(500, newer), "V 5.004", Reply::kYes, "", {}},
      {"empty body", Answer(200, ""), "", Reply::kYes, "", {}},
      {"non-web download address",
       Answer(200, Document("W", "5.0.0.5", "file:///bin/sh")),
       "V 5.004",
       Reply::kYes,
       "",
       {}},
      {"download address the opener would refuse: a backtick",
       Answer(200, Document("W", "5.0.0.5", "http://example.com/`id`")),
       "V 5.004",
       Reply::kYes,
       "",
       {}},
      {"download address the opener would refuse: a host like an option",
       Answer(200, Document("W", "5.0.0.5", "http://-oProxyCommand=x/")),
       "V 5.004",
       Reply::kYes,
       "",
       {}},
      {"published document, same version",
       Answer(200, PublishedDocument()),
       "V 5.004",
       Reply::kYes,
       "",
       {}},
      {"published document, older program",
       Answer(200, PublishedDocument()),
       "V 5.003",
       Reply::kNo,
       Question("Wheelwatcher"),
       {}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.opened.clear();
    LoopbackHttpServer server(c.server);
    ASSERT_NE(server.port(), 0);
    BusyCountingWindow window;
    std::vector<std::string> questions;
    UpdateCheckOptions options;
    options.port = server.port();
    options.onQuestionShown = [&](QMessageBox& box) {
      questions.push_back(box.text().toStdString());
      EXPECT_EQ(box.textFormat(), Qt::PlainText);
      EXPECT_EQ(box.windowModality(), Qt::NonModal);
      EXPECT_EQ(box.parentWidget(), nullptr);
      EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
      EXPECT_EQ(window.busyCount, 1);
      box.button(c.reply == Reply::kYes ? QMessageBox::Yes : QMessageBox::No)->click();
    };
    auto worker = StartUpdateCheck("http://127.0.0.1/wheelwatcher/update.xml", c.currentVersion,
                                   window, options);
    ASSERT_TRUE(worker);
    ASSERT_TRUE(WaitFor([&] { return window.finished == 1; }, 5000));
    EXPECT_EQ(window.started, 1);
    EXPECT_EQ(window.busyCount, 0);
    if (c.expectedQuestion.empty()) {
      EXPECT_TRUE(questions.empty());
    } else {
      EXPECT_EQ(questions, std::vector<std::string>{c.expectedQuestion});
    }
    EXPECT_EQ(OpenedUrls(), c.expectedOpened);
  }
}

TEST_F(OnlineServicesTest, FetchesTheObjectPathFreshFromTheGivenPortWithTheProgramsName) {
  LoopbackHttpServer server(Answer(200, Document("W", "5.0.0.4")));
  BusyCountingWindow window;
  UpdateCheckOptions options;
  options.port = server.port();
  // The scheme and the port written in the address are not used.
  auto worker = StartUpdateCheck("https://127.0.0.1:9/wheelwatcher/update.xml?x=1#part", "V 5.004",
                                 window, options);
  ASSERT_TRUE(WaitFor([&] { return window.finished == 1; }, 5000));
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& head = requests[0];
  EXPECT_EQ(head.rfind("GET /wheelwatcher/update.xml?x=1 HTTP/1.1\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("Cache-Control: no-cache\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("Pragma: no-cache\r\n"), std::string::npos) << head;
  const std::string agent =
      QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
  EXPECT_NE(head.find("User-Agent: " + agent + "\r\n"), std::string::npos) << head;
}

TEST_F(OnlineServicesTest, StalledOrEndlessTransfersEndTheCheckSilently) {
  const std::string newer = Document("Wheelwatcher", "5.0.0.5");
  const struct {
    const char* name;
    LoopbackHttpServer::Handler server;
    std::chrono::milliseconds atLeast;  // the receive time-out, when that is what ends it
  } cases[] = {
      {"accepts and never answers", [](const Connection& c) { c.WaitUntilClosed(); },
       std::chrono::milliseconds(950)},
      {"stops sending mid-body",
       [newer](const Connection& c) {
         c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + newer);
         c.WaitUntilClosed();
       },
       std::chrono::milliseconds(950)},
      {"endless body",
       [newer](const Connection& c) {
         // A newer version up front: only the size limit keeps it from being offered.
         if (!c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + newer)) return;
         const std::string padding(64 * 1024, ' ');
         while (c.Send(padding)) {
         }
       },
       std::chrono::milliseconds(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server(c.server);
    BusyCountingWindow window;
    bool asked = false;
    UpdateCheckOptions options;
    options.port = server.port();
    options.onQuestionShown = [&](QMessageBox& box) {
      asked = true;
      box.button(QMessageBox::No)->click();
    };
    const auto start = Clock::now();
    auto worker = StartUpdateCheck("http://127.0.0.1/u.xml", "V 5.004", window, options);
    ASSERT_TRUE(WaitFor([&] { return window.finished == 1; }, 5000));
    EXPECT_GE(Clock::now() - start, c.atLeast);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3000));
    EXPECT_EQ(window.busyCount, 0);
    EXPECT_FALSE(asked);
  }
}

TEST_F(OnlineServicesTest, UnreachableServerAndBadAddressesEndTheCheck) {
  // A port nobody listens on: the server is made and stopped to find one.
  std::uint16_t closedPort = 0;
  {
    LoopbackHttpServer server(Answer(200, ""));
    closedPort = server.port();
  }
  for (const char* address : {"http://127.0.0.1/u.xml", "", "not an address", "http:///u.xml"}) {
    SCOPED_TRACE(address);
    BusyCountingWindow window;
    UpdateCheckOptions options;
    options.port = closedPort;
    auto worker = StartUpdateCheck(address, "V 5.004", window, options);
    ASSERT_TRUE(WaitFor([&] { return window.finished == 1; }, 5000));
    EXPECT_EQ(window.busyCount, 0);
  }
}

// A listener on 127.0.0.1 whose accept queue is full: it drops further connection attempts, so
// connecting to it hangs as to an address whose route is broken.
class UnansweringListener {
 public:
  UnansweringListener() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    address_.sin_family = AF_INET;
    address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address_;
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address_), length), 0);
    EXPECT_EQ(listen(listener_, 0), 0);
    EXPECT_EQ(getsockname(listener_, reinterpret_cast<sockaddr*>(&address_), &length), 0);
    for (int i = 0; i < 4; ++i) {
      const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(filler, reinterpret_cast<sockaddr*>(&address_), length);
      fillers_.push_back(filler);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~UnansweringListener() {
    for (int filler : fillers_) close(filler);
    close(listener_);
  }
  std::uint16_t port() const { return ntohs(address_.sin_port); }

 private:
  int listener_ = -1;
  sockaddr_in address_{};
  std::vector<int> fillers_;
};

ResolvedAddress Loopback(std::uint16_t port) {
  ResolvedAddress resolved;
  auto* address = reinterpret_cast<sockaddr_in*>(&resolved.address);
  address->sin_family = AF_INET;
  address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address->sin_port = htons(port);
  resolved.length = sizeof(sockaddr_in);
  return resolved;
}

// A connection that cannot be made is tried twice; the check then ends.
TEST_F(OnlineServicesTest, AConnectionThatCannotBeMadeIsTriedTwiceForASecondEach) {
  UnansweringListener unanswering;
  BusyCountingWindow window;
  UpdateCheckOptions options;
  options.port = unanswering.port();
  const auto start = Clock::now();
  auto worker = StartUpdateCheck("http://127.0.0.1/u.xml", "V 5.004", window, options);
  ASSERT_TRUE(WaitFor([&] { return window.finished == 1; }, 6000));
  const auto elapsed = Clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(1900));
  EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
  EXPECT_EQ(window.busyCount, 0);
}

// The name gives first an address that never answers (a dual-stack machine whose IPv6 route is
// broken), then one that does: the document comes from the second within the connect time-out.
TEST_F(OnlineServicesTest, EveryAddressOfTheNameIsTriedWithinTheConnectTimeOut) {
  UnansweringListener unanswering;
  LoopbackHttpServer server(Answer(200, Document("Wheelwatcher", "5.0.0.5")));
  BusyCountingWindow window;
  std::string resolvedHost;
  bool asked = false;
  UpdateCheckOptions options;
  options.port = server.port();
  DocumentFetchOptions fetch;
  fetch.resolver = [&](const std::string& host, std::uint16_t port) {
    resolvedHost = host;
    return std::vector<ResolvedAddress>{Loopback(unanswering.port()), Loopback(port)};
  };
  options.onQuestionShown = [&](QMessageBox& box) {
    asked = true;
    box.button(QMessageBox::No)->click();
  };
  const auto start = Clock::now();
  auto worker =
      StartUpdateCheck("http://updates.example.com/u.xml", "V 5.004", window, options, fetch);
  ASSERT_TRUE(WaitFor([&] { return asked; }, 5000));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(resolvedHost, "updates.example.com");
  ASSERT_TRUE(WaitFor([&] { return window.finished == 1; }, 2000));
}

// However the server keeps it going, the check ends at its deadline, the busy caption with it.
TEST_F(OnlineServicesTest, AServerThatNeverFinishesIsLeftAtTheDeadline) {
  const auto drip = [](const std::string& head, const std::string& line,
                       std::chrono::milliseconds pause) {
    return [=](const Connection& c) {
      if (!c.Send(head)) return;
      while (c.Send(line)) std::this_thread::sleep_for(pause);
    };
  };
  const struct {
    const char* name;
    LoopbackHttpServer::Handler server;
  } cases[] = {
      {"a head line without a colon every 100 ms",
       drip("HTTP/1.1 200 OK\r\n", "x\r\n", std::chrono::milliseconds(100))},
      {"a trailer every 100 ms",
       drip("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nA\r\n0\r\n", "T: x\r\n",
            std::chrono::milliseconds(100))},
      {"a byte of the body every 500 ms",
       drip("HTTP/1.1 200 OK\r\n\r\n", " ", std::chrono::milliseconds(500))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server(c.server);
    BusyCountingWindow window;
    UpdateCheckOptions options;
    options.port = server.port();
    DocumentFetchOptions fetch;
    fetch.deadline = std::chrono::milliseconds(2500);
    const auto start = Clock::now();
    auto worker = StartUpdateCheck("http://127.0.0.1/u.xml", "V 5.004", window, options, fetch);
    ASSERT_TRUE(WaitFor([&] { return window.finished == 1; }, 6000));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2400));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3500));
    EXPECT_EQ(window.busyCount, 0);
  }
}

// Any byte restarts the receive time-out: a head that trickles in a byte every 300 ms is read,
// while one that stops for longer than a second inside a line is dropped.
TEST_F(OnlineServicesTest, TheReceiveTimeOutCountsEveryByteOfTheHead) {
  const std::string newer = Document("Wheelwatcher", "5.0.0.5");
  const auto trickle = [newer](std::chrono::milliseconds pause) {
    return [newer, pause](const Connection& c) {
      if (!c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(newer.size()) +
                  "\r\nX-Trickle: ")) {
        return;
      }
      for (const char byte : std::string("1234567\r\n\r\n")) {
        std::this_thread::sleep_for(pause);
        if (!c.Send(std::string(1, byte))) return;
      }
      c.Send(newer);
    };
  };
  const struct {
    const char* name;
    std::chrono::milliseconds pause;
    bool asked;
  } cases[] = {{"a byte every 300 ms", std::chrono::milliseconds(300), true},
               {"a pause of 1200 ms", std::chrono::milliseconds(1200), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server(trickle(c.pause));
    BusyCountingWindow window;
    bool asked = false;
    UpdateCheckOptions options;
    options.port = server.port();
    options.onQuestionShown = [&](QMessageBox& box) {
      asked = true;
      box.button(QMessageBox::No)->click();
    };
    const auto start = Clock::now();
    auto worker = StartUpdateCheck("http://127.0.0.1/u.xml", "V 5.004", window, options);
    ASSERT_TRUE(WaitFor([&] { return window.finished == 1; }, 8000));
    EXPECT_EQ(asked, c.asked);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(c.asked ? 5000 : 2500));
  }
}

// The document address names a host that only the proxy knows; the proxy gets the absolute address.
TEST_F(OnlineServicesTest, TheCheckGoesThroughTheUsersProxy) {
  LoopbackHttpServer proxy(Answer(200, Document("Wheelwatcher", "5.0.0.5")));
  const std::string proxyAddress = "http://user:secret@127.0.0.1:" + std::to_string(proxy.port());
  setenv("http_proxy", proxyAddress.c_str(), 1);
  BusyCountingWindow window;
  bool asked = false;
  UpdateCheckOptions options;
  options.onQuestionShown = [&](QMessageBox& box) {
    asked = true;
    box.button(QMessageBox::No)->click();
  };
  auto worker = StartUpdateCheck("http://updates.invalid/wheelwatcher/update.xml", "V 5.004",
                                 window, options);
  const bool finished = WaitFor([&] { return window.finished == 1; }, 5000);
  unsetenv("http_proxy");
  ASSERT_TRUE(finished);
  EXPECT_TRUE(asked);
  const std::vector<std::string> requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rfind("GET http://updates.invalid/wheelwatcher/update.xml HTTP/1.1\r\n", 0),
            0u)
      << requests[0];
  EXPECT_NE(requests[0].find("Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n"), std::string::npos);
}

// A plain-HTTP check must not drag a TLS, LDAP, SSH or RTMP library into the process.
TEST_F(OnlineServicesTest, ACheckMapsNoTlsOrOtherProtocolLibrary) {
  LoopbackHttpServer server(Answer(200, Document("W", "5.0.0.4")));
  BusyCountingWindow window;
  UpdateCheckOptions options;
  options.port = server.port();
  auto worker = StartUpdateCheck("http://localhost/u.xml", "V 5.004", window, options);
  ASSERT_TRUE(WaitFor([&] { return window.finished == 1; }, 5000));
  ASSERT_EQ(server.Requests().size(), 1u);

  std::ifstream maps("/proc/self/maps");
  ASSERT_TRUE(maps);
  std::string line;
  int mappedFiles = 0;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    ++mappedFiles;
    const std::string file = line.substr(line.rfind('/') + 1);
    for (const char* forbidden : {"libssl", "libcrypto", "libgnutls", "libnss3", "libldap",
                                  "liblber", "libssh", "librtmp", "libcurl"}) {
      EXPECT_NE(file.rfind(forbidden, 0), 0u) << line;
    }
  }
  EXPECT_GT(mappedFiles, 0);
}

TEST_F(OnlineServicesTest, DestroyingTheWorkerDuringAFetchEndsPromptlyWithoutNotifying) {
  LoopbackHttpServer server([](const Connection& c) { c.WaitUntilClosed(); });
  BusyCountingWindow window;
  UpdateCheckOptions options;
  options.port = server.port();
  auto worker = StartUpdateCheck("http://127.0.0.1/u.xml", "V 5.004", window, options);
  ASSERT_TRUE(WaitFor([&] { return !server.Requests().empty(); }, 3000));
  const auto start = Clock::now();
  worker.reset();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
  WaitFor([] { return false; }, 100);
  EXPECT_EQ(window.started, 1);
  EXPECT_EQ(window.finished, 0);
}

TEST_F(OnlineServicesTest, DestroyingTheWorkerWhileTheQuestionIsOpenClosesIt) {
  LoopbackHttpServer server(Answer(200, Document("Wheelwatcher", "5.0.0.5")));
  BusyCountingWindow window;
  QPointer<QMessageBox> question;
  UpdateCheckOptions options;
  options.port = server.port();
  options.onQuestionShown = [&](QMessageBox& box) {
    question = &box;
    // Nothing modal stands in the way of the main window while the question waits.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  };
  auto worker = StartUpdateCheck("http://127.0.0.1/u.xml", "V 5.004", window, options);
  ASSERT_TRUE(WaitFor([&] { return !question.isNull(); }, 5000));
  EXPECT_EQ(window.busyCount, 1);
  EXPECT_TRUE(question->isVisible());
  const auto start = Clock::now();
  worker.reset();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
  WaitFor([] { return false; }, 100);
  EXPECT_TRUE(question.isNull());
  EXPECT_EQ(window.finished, 0);
  EXPECT_TRUE(recorder_.opened.empty());
}

// The keys a user answers with: Return takes the default, Yes; Escape means No.
TEST_F(OnlineServicesTest, TheQuestionStandsInFrontOfItsOwnerAndAnswersToReturnAndEscape) {
  QWidget owner;
  owner.show();
  for (const auto& [key, expectedOpened] :
       {std::pair{Qt::Key_Escape, QStringList()}, {Qt::Key_Return, QStringList{kDownload}}}) {
    recorder_.opened.clear();
    LoopbackHttpServer server(Answer(200, Document("Wheelwatcher", "5.0.0.5")));
    BusyCountingWindow window;
    QPointer<QMessageBox> question;
    UpdateCheckOptions options;
    options.port = server.port();
    options.questionOwner = &owner;
    options.onQuestionShown = [&](QMessageBox& box) { question = &box; };
    auto worker = StartUpdateCheck("http://127.0.0.1/u.xml", "V 5.004", window, options);
    ASSERT_TRUE(WaitFor([&] { return !question.isNull(); }, 5000));
    EXPECT_EQ(question->parentWidget(), &owner);
    EXPECT_TRUE(question->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(question->windowModality(), Qt::NonModal);
    QTest::keyClick(question.data(), key);
    ASSERT_TRUE(WaitFor([&] { return window.finished == 1; }, 5000));
    EXPECT_EQ(OpenedUrls(), expectedOpened);
  }
}

TEST_F(OnlineServicesTest, NoNotificationArrivesAfterAnEarlyDestroy) {
  LoopbackHttpServer server(Answer(200, Document("W", "5.0.0.4")));
  BusyCountingWindow window;
  UpdateCheckOptions options;
  options.port = server.port();
  // The started notification is queued but not yet handled when the worker goes.
  auto worker = StartUpdateCheck("http://127.0.0.1/u.xml", "V 5.004", window, options);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  worker.reset();
  WaitFor([] { return false; }, 200);
  EXPECT_EQ(window.started, 0);
  EXPECT_EQ(window.finished, 0);
}

TEST_F(OnlineServicesTest, TheWindowMayDestroyTheWorkerWhenToldTheCheckFinished) {
  LoopbackHttpServer server(Answer(404, ""));
  BusyCountingWindow window;
  UpdateCheckOptions options;
  options.port = server.port();
  auto worker = StartUpdateCheck("http://127.0.0.1/u.xml", "V 5.004", window, options);
  window.onFinished = [&] { worker.reset(); };
  ASSERT_TRUE(WaitFor([&] { return window.finished == 1; }, 5000));
  WaitFor([] { return false; }, 50);
  EXPECT_FALSE(worker);
  EXPECT_EQ(window.busyCount, 0);
}

TEST_F(OnlineServicesTest, LiveWheelMinimisesAndOpensThreePagesWithAPauseAfterTheFirst) {
  QWidget window;
  window.show();
  OpenLiveWheelLinks(window, {"http://one.example.com/", "http://two.example.com/",
                              "http://two.example.com/live"});
  EXPECT_TRUE(window.isMinimized());
  ASSERT_EQ(OpenedUrls(), (QStringList{"http://one.example.com/", "http://two.example.com/",
                                       "http://two.example.com/live"}));
  const auto& opened = recorder_.opened;
  EXPECT_GE(opened[1].when - opened[0].when, std::chrono::milliseconds(1000));
  EXPECT_LT(opened[1].when - opened[0].when, std::chrono::milliseconds(1500));
  EXPECT_LT(opened[2].when - opened[1].when, std::chrono::milliseconds(200));
}

TEST_F(OnlineServicesTest, HelpMinimisesAndOpensTheGuideOnce) {
  QWidget window;
  window.show();
  OpenHelpDocument(window, "http://www.example.com/wheelwatcher/guide.pdf");
  EXPECT_TRUE(window.isMinimized());
  EXPECT_EQ(OpenedUrls(), QStringList{"http://www.example.com/wheelwatcher/guide.pdf"});
}

// A guide that should come with the program but is not there: the player is told, the window
// stays, and no opener is handed a file that does not exist.
TEST_F(OnlineServicesTest, HelpWithTheGuideMissingSaysSoAndOpensNothing) {
  QWidget window;
  window.show();
  QTemporaryDir folder;
  const QString guide = folder.filePath("guide/index.html");
  OpenHelpDocument(window, QUrl::fromLocalFile(guide).toString().toStdString());
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(OpenedUrls().isEmpty());
  auto* message = window.findChild<QMessageBox*>();
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->isVisible());
  EXPECT_EQ(message->text(), "The user guide is missing: " + guide);
}

}  // namespace

}  // namespace wheelwatcher

#include "online_services_test.moc"
