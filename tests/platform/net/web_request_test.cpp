/*
 * Runs WebRequest end to end against servers on the loopback interface and files in temporary
 * folders, checking results, error text, limits, image decoding and aborts. Send starts a request
 * and frames of the World carry it on, so most tests use Run, which sends and then alternates
 * frames with short waits until the request is done. Tests of immediate refusals and of bundled
 * files call Send and count the frames themselves. Settings, the running count and the image
 * decoder are reached through the one WebRequestService instance.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "platform/device/device_service.h"
#include "platform/net/loopback_server.h"
#include "platform/net/web_request.h"
#include "platform/net/web_request_service.h"
#include "test_http_server.h"
#include "test_images.h"

using namespace engine;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Waits for a download the way the feed fetcher does.
class Fetcher : public Component {
  ENGINE_COMPONENT(Fetcher)
 public:
  std::string url;
  bool finished = false;
  WebResult result = WebResult::InProgress;
  std::string text;
  // The request lives inside the suspended sequence, so destroying the sequence destroys the
  // request as well. For the same reason its outcome is copied into members before the sequence
  // ends.
  Sequence Fetch() {
    WebRequest request = WebRequest::Get(url);
    co_await request.Send();
    result = request.result();
    text = request.text();
    finished = true;
  }
};
// Fetch is registered by name here, which is how StartCoroutine("Fetch") refers to it.
const ClassInfo& Fetcher::StaticClass() {
  static const ClassInfo info =
      std::move(ClassInfo::Of<Fetcher>("Fetcher").Op("Fetch", &Fetcher::Fetch).Field("url", &Fetcher::url));
  return info;
}

class WebRequestTest : public ::testing::Test {
 protected:
  WebRequestService& web() { return WebRequestService::Instance(); }

  // Frames until the request is done, letting real time pass for the sockets.
  void RunUntil(const std::function<bool()>& done, double seconds = 10) {
    // A steady clock keeps the deadline right if the system time is changed. Running out of time
    // is not reported from here, so callers check their condition again afterwards.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      world.Frame();
      web().WaitForActivity(10);
    }
  }
  void Run(WebRequest& r) {
    r.Send();
    RunUntil([&] { return r.isDone(); });
    // A failed ASSERT leaves only this helper, and the calling test goes on to its own checks.
    ASSERT_TRUE(r.isDone()) << r.url();
  }

  World world;
  // Members are destroyed in reverse order, so the server stops and joins its threads while world
  // still exists.
  TestHttpServer server;
};

}  // namespace

TEST_F(WebRequestTest, GetsTextAndReportsHttpErrors) {
  // The braces fill HttpResponse in order: status, body, headers, sendLength, hang.
  server.Route("/feed", {200, R"([{"id":1}])", {}, true, false});
  WebRequest ok = WebRequest::Get(server.Url("/feed"));
  WebRequest missing = WebRequest::Get(server.Url("/nothing-here"));
  Run(ok);
  Run(missing);

  EXPECT_EQ(ok.result(), WebResult::Success);
  EXPECT_EQ(ok.responseCode(), 200);
  EXPECT_EQ(ok.text(), R"([{"id":1}])");
  EXPECT_EQ(ok.error(), "");

  // The server did answer, so a 404 is a protocol error and not a network error, though both count
  // as failures.
  EXPECT_EQ(missing.result(), WebResult::ProtocolError);
  EXPECT_TRUE(missing.isHttpError());
  EXPECT_FALSE(missing.isNetworkError());
  EXPECT_EQ(missing.responseCode(), 404);
  EXPECT_NE(missing.error().find("404"), std::string::npos);
}

TEST_F(WebRequestTest, ASilentServerTimesOut) {
  // The final true makes the server read the request and stay silent. The connection itself
  // succeeds, so only the limit on the whole request can end it.
  server.Route("/hang", {200, "", {}, true, true});
  WebRequest r = WebRequest::Get(server.Url("/hang"));
  r.SetTimeout(0.3);
  Run(r);
  EXPECT_EQ(r.result(), WebResult::ConnectionError);
  EXPECT_NE(r.error().find("timed out"), std::string::npos) << r.error();

  web().settings().timeoutSeconds = 0.2;  // the setting, for requests without their own
  WebRequest s = WebRequest::Get(server.Url("/hang"));
  Run(s);
  EXPECT_EQ(s.result(), WebResult::ConnectionError);
}

TEST_F(WebRequestTest, AServerThatNeverAcceptsHitsTheConnectTimeout) {
  // A socket that listens with the shortest queue and never accepts: once two connections
  // fill the queue, the kernel leaves further ones unanswered, as an overloaded host does.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t length = sizeof address;
  // The address was bound with port 0, so the kernel chose the port and it has to be read back for
  // the URL below.
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  std::vector<int> fillers;
  // Three connections are more than the queue holds. The sockets are non-blocking so that connect
  // returns at once, even for the one that gets no answer.
  for (int i = 0; i < 3; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fillers.push_back(fd);
  }
  // Gives the filling connections time to settle in the queue before the request under test tries
  // to join it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  // The two limits are far apart on purpose: an end after about 0.3 s can come only from the
  // connect limit, as the total limit would run to 30 s.
  web().settings().connectTimeoutSeconds = 0.3;
  web().settings().timeoutSeconds = 30;
  WebRequest r = WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/feed");
  const auto start = std::chrono::steady_clock::now();
  Run(r);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // not the 30 s total
  EXPECT_EQ(r.result(), WebResult::ConnectionError);
  // curl words it "Connection timed out after 300 milliseconds", "Connection timeout after
  // 300 ms" or "Failed to connect ... after 301 ms: Timeout was reached", by where it was.
  EXPECT_TRUE(r.error().find("onnect") != std::string::npos &&
              (r.error().find("time") != std::string::npos || r.error().find("Time") != std::string::npos))
      << r.error();
  for (int fd : fillers) ::close(fd);
  ::close(listener);
}

TEST_F(WebRequestTest, ByteCapCutsOversizeBodies) {
  // 262144 and 524288 bytes. The bodies below sit exactly on a cap or just past it, to pin down
  // which side of the limit is allowed.
  const size_t textCap = 256 * 1024, imageCap = 512 * 1024;
  server.Route("/exact", {200, std::string(textCap, 'a'), {}, true, false});
  server.Route("/big-declared", {200, std::string(textCap + 1, 'a'), {}, true, false});
  // Sent without Content-Length, so the size shows only as the bytes arrive, while the declared
  // one can be seen in the headers.
  server.Route("/big-streamed", {200, std::string(textCap + 1, 'a'), {}, false, false});
  // 263144 bytes, past the text cap and well inside the image cap.
  server.Route("/mid", {200, std::string(textCap + 1000, 'a'), {}, false, false});
  server.Route("/huge-image", {200, std::string(imageCap + 1, 'a'), {}, false, false});

  WebRequest exact = WebRequest::Get(server.Url("/exact"));
  Run(exact);
  // A body of exactly the cap is still accepted; the next test bodies are one byte longer.
  EXPECT_EQ(exact.result(), WebResult::Success);
  EXPECT_EQ(exact.text().size(), textCap);

  for (const char* path : {"/big-declared", "/big-streamed"}) {
    WebRequest r = WebRequest::Get(server.Url(path));
    Run(r);
    EXPECT_EQ(r.result(), WebResult::ConnectionError) << path;
    EXPECT_NE(r.error().find("256 KiB limit"), std::string::npos) << path << ": " << r.error();
    EXPECT_TRUE(r.text().empty()) << path;  // no partial body is handed over
  }

  // Images have their own, larger cap: this passes it and fails only as an image.
  WebRequest mid = WebRequest::GetTexture(server.Url("/mid"));
  Run(mid);
  // A processing error, not a connection error, shows that the body came through whole and that
  // only decoding it failed.
  EXPECT_EQ(mid.result(), WebResult::DataProcessingError) << mid.error();
  WebRequest huge = WebRequest::GetTexture(server.Url("/huge-image"));
  Run(huge);
  EXPECT_EQ(huge.result(), WebResult::ConnectionError);
  EXPECT_NE(huge.error().find("512 KiB limit"), std::string::npos) << huge.error();
}

TEST_F(WebRequestTest, FollowsThreeRedirectsAndNoMore) {
  // /r/N answers with a redirect to /r/N-1; /r/0 is the page.
  server.RoutePrefix("/r/", [this](const std::string& path) {
    // Dropping the three characters of "/r/" leaves the number, so /r/3 leads to 2, 1 and 0 in
    // three redirects and /r/4 needs a fourth. This runs while the server holds its lock, which is
    // fine because Url takes none.
    const int n = std::stoi(path.substr(3));
    if (n == 0) return HttpResponse{200, "landed", {}, true, false};
    return HttpResponse{302, "", {{"Location", server.Url("/r/" + std::to_string(n - 1))}}, true, false};
  });
  // A redirect to another scheme must fail too, not just a first URL with one.
  server.Route("/to-file", {302, "", {{"Location", "file:///etc/passwd"}}, true, false});

  WebRequest three = WebRequest::Get(server.Url("/r/3"));
  Run(three);
  EXPECT_EQ(three.result(), WebResult::Success) << three.error();
  EXPECT_EQ(three.text(), "landed");

  WebRequest four = WebRequest::Get(server.Url("/r/4"));
  Run(four);
  EXPECT_EQ(four.result(), WebResult::ConnectionError);
  EXPECT_NE(four.error().find("more than 3 redirects"), std::string::npos) << four.error();

  WebRequest toFile = WebRequest::Get(server.Url("/to-file"));
  Run(toFile);
  EXPECT_EQ(toFile.result(), WebResult::ConnectionError);
  // Lines of that file begin with names such as "root:", so its absence shows that the file was
  // not read.
  EXPECT_EQ(toFile.text().find("root:"), std::string::npos);
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreFetched) {
  // The list also has an upper case scheme, which a case-sensitive check would miss, an address
  // without a scheme and an empty string.
  for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "dict://127.0.0.1/",
                                "FILE:///etc/hosts", "127.0.0.1/feed", ""}) {
    WebRequest r = WebRequest::Get(url);
    // Run is not used: no frame passes, so the request has to be finished when Send returns.
    r.Send();
    ASSERT_TRUE(r.isDone()) << url;  // refused before anything is sent
    EXPECT_EQ(r.result(), WebResult::ConnectionError) << url;
    EXPECT_FALSE(r.error().empty()) << url;
    EXPECT_TRUE(r.text().empty()) << url;
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebRequestTest, DownloadsAndDecodesImages) {
  const Bytes png = EncodePng(8, 4, PngLayout::Rgba8);
  server.Route("/icon.png", {200, AsText(png), {}, true, false});
  server.Route("/icon.jpg", {200, AsText(EncodeJpeg(16, 8)), {}, true, false});
  server.Route("/icon.gif", {200, AsText(TinyGif()), {}, true, false});
  // 40 bytes hold the signature, the whole 25 byte header chunk and 7 bytes of the next one: the
  // size can be read but there are no pixels.
  server.Route("/cut.png", {200, AsText(Bytes(png.begin(), png.begin() + 40)), {}, true, false});

  WebRequest p = WebRequest::GetTexture(server.Url("/icon.png"));
  WebRequest j = WebRequest::GetTexture(server.Url("/icon.jpg"));
  Run(p);
  Run(j);
  ASSERT_EQ(p.result(), WebResult::Success) << p.error();
  EXPECT_EQ(p.texture().width, 8);
  EXPECT_EQ(p.texture().height, 4);
  EXPECT_EQ(p.texture().pixels.size(), 8u * 4 * 4);
  ASSERT_EQ(j.result(), WebResult::Success) << j.error();
  EXPECT_EQ(j.texture().width, 16);

  // Both arrive with status 200. The failure comes from decoding, so it must be reported as a
  // processing error and leave no texture.
  for (const char* path : {"/icon.gif", "/cut.png"}) {
    WebRequest bad = WebRequest::GetTexture(server.Url(path));
    Run(bad);
    EXPECT_EQ(bad.result(), WebResult::DataProcessingError) << path;
    EXPECT_NE(bad.error().find("image not usable"), std::string::npos) << bad.error();
    EXPECT_TRUE(bad.texture().empty());
  }
}

TEST_F(WebRequestTest, ASequenceResumesWhenTheDownloadEnds) {
  server.Route("/feed", {200, "[]", {}, true, false});
  Fetcher* fetcher = nullptr;
  world.BuildScene("s", [&](Scene&) {
    fetcher = &GameObject::Create("ServerIconAD").AddComponent<Fetcher>();
    fetcher->url = server.Url("/feed");
  });
  fetcher->StartCoroutine("Fetch");
  // StartCoroutine returns while the sequence is suspended at its co_await; only later frames can
  // finish it.
  EXPECT_FALSE(fetcher->finished);
  RunUntil([&] { return fetcher->finished; });
  EXPECT_TRUE(fetcher->finished);
  EXPECT_EQ(fetcher->result, WebResult::Success);
  EXPECT_EQ(fetcher->text, "[]");
  // A finished request must not stay in the count of running ones.
  EXPECT_EQ(web().running(), 0u);
}

TEST_F(WebRequestTest, AbandonedTransfersAreAborted) {
  server.Route("/hang", {200, "", {}, true, true});
  {
    // The request is destroyed at the closing brace and no frame runs before the next count, so
    // the destructor itself has to stop the transfer.
    WebRequest r = WebRequest::Get(server.Url("/hang"));
    r.Send();
    EXPECT_EQ(web().running(), 1u);
  }
  EXPECT_EQ(web().running(), 0u);

  // A sequence stopped with its object takes its request down with it.
  Fetcher* fetcher = nullptr;
  world.BuildScene("s", [&](Scene&) {
    fetcher = &GameObject::Create("f").AddComponent<Fetcher>();
    fetcher->url = server.Url("/hang");
  });
  fetcher->StartCoroutine("Fetch");
  // The server never answers, so the request is still running after these frames and the drop to
  // zero below can come only from destroying the object.
  world.RunFrames(2);
  EXPECT_EQ(web().running(), 1u);
  GameObject::DestroyImmediate(&fetcher->gameObject());
  world.RunFrames(1);
  EXPECT_EQ(web().running(), 0u);
}

TEST_F(WebRequestTest, OfflineOverrideSendsNothing) {
  server.Route("/feed", {200, "[]", {}, true, false});
  DeviceService::Instance().SetReachabilityOverride(NetworkReachability::NotReachable);
  WebRequest r = WebRequest::Get(server.Url("/feed"));
  r.Send();
  ASSERT_TRUE(r.isDone());
  EXPECT_EQ(r.result(), WebResult::ConnectionError);
  EXPECT_NE(r.error().find("offline"), std::string::npos);
  // The route exists and the server is listening, so an empty log proves that the request never
  // left.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebRequestTest, BundledFilesComeOnlyFromTheirFolder) {
  // mkdtemp writes the chosen name over the six X characters, so this has to be a writable array
  // and not a string literal.
  char pattern[] = "/tmp/bikerace-bundle-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  // The root is one level down so that secret.txt can lie just outside it, where "../secret.txt"
  // would find it.
  const fs::path root = fs::path(pattern) / "assets";
  fs::create_directories(root / "promo");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(root / "promo" / "feed.json") << R"([{"id":1}])";
  const Bytes png = EncodePng(4, 4, PngLayout::Rgb8);
  std::ofstream(root / "promo" / "icon.png", std::ios::binary) << AsText(png);
  std::ofstream(fs::path(pattern) / "secret.txt") << "secret";
  // The link's own path is inside the root and only its target is outside, so a check of the path
  // text alone would let it through.
  fs::create_symlink(fs::path(pattern) / "secret.txt", root / "promo" / "link.txt");
  web().settings().bundledRoot = root.string();

  WebRequest feed = WebRequest::GetBundled("promo/feed.json");
  WebRequest icon = WebRequest::GetBundledTexture("promo/icon.png");
  feed.Send();
  icon.Send();
  EXPECT_FALSE(feed.isDone());  // a bundled read ends in the next frame, as a download would
  world.Frame();
  EXPECT_EQ(feed.result(), WebResult::Success);
  EXPECT_EQ(feed.text(), R"([{"id":1}])");
  EXPECT_FALSE(icon.isDone()) << "an image is handed over once decoded, a frame later";
  world.Frame();
  EXPECT_EQ(icon.result(), WebResult::Success) << icon.error();
  EXPECT_EQ(icon.texture().width, 4);

  // In "promo/../../secret.txt" the first ".." only cancels promo and the second leaves the root.
  // The others cover an absolute path, the link, a missing file, an empty path and a backslash,
  // which is refused although feed.json exists.
  for (const std::string& path : std::vector<std::string>{"../secret.txt", "promo/../../secret.txt", std::string(pattern) + "/secret.txt",
                                 "promo/link.txt", "promo/absent.json", "", "promo\\feed.json"}) {
    WebRequest r = WebRequest::GetBundled(path);
    r.Send();
    world.Frame();
    EXPECT_EQ(r.result(), WebResult::ConnectionError) << path;
    EXPECT_NE(r.text(), "secret") << path;
    EXPECT_FALSE(r.error().empty()) << path;
  }
  // Removes the link itself and does not follow it.
  fs::remove_all(pattern);
}

// What the loopback server sends for a file: its bytes whole however they fall into the
// reader's pieces, nothing past the 4 MiB cap, and nothing from outside its folder.
TEST(ServeFileTest, SendsWholeFilesUpToTheCapFromInsideTheRootOnly) {
  char pattern[] = "/tmp/bikerace-serve-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path root = fs::path(pattern) / "root";
  fs::create_directories(root);
  // 40967 bytes, an odd length, so reading in pieces of an even size ends with a partial one.
  std::string odd(40 * 1024 + 7, '\0');
  // The pattern repeats every 251 bytes, a prime, so it does not line up with pieces of a power of
  // two, and a lost, repeated or swapped piece changes the content.
  for (size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<char>(i * 31 % 251);
  std::ofstream(root / "odd.bin", std::ios::binary) << odd;
  std::ofstream(root / "empty.json");
  // Exactly 4 MiB must still be sent; over.bin is one byte longer and must not be.
  std::ofstream(root / "cap.bin", std::ios::binary) << std::string(4 * 1024 * 1024, 'x');
  std::ofstream(root / "over.bin", std::ios::binary) << std::string(4 * 1024 * 1024 + 1, 'x');
  std::ofstream(fs::path(pattern) / "secret.txt") << "secret";

  LoopbackReply reply = ServeFile(root.string(), "odd.bin");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, odd);
  reply = ServeFile(root.string(), "empty.json");
  EXPECT_EQ(reply.status, 200);
  // With an empty body, the type can come only from the file name.
  EXPECT_EQ(reply.contentType, "application/json");
  EXPECT_TRUE(reply.body.empty());
  EXPECT_EQ(ServeFile(root.string(), "cap.bin").body.size(), 4u * 1024 * 1024);
  // Too large, outside the root and absent give the same reply, so it does not reveal which of
  // them applied.
  for (const char* refused : {"over.bin", "../secret.txt", "absent.bin"}) {
    reply = ServeFile(root.string(), refused);
    EXPECT_EQ(reply.status, 404) << refused;
    EXPECT_EQ(reply.body, "not found") << refused;
  }
  fs::remove_all(pattern);
}

// A large image must not stall a frame: its decode runs beside the frames, which go on, and
// the pixels arrive in a frame of the main loop.
TEST_F(WebRequestTest, ImagesDecodeBesideTheFramesAndArriveInOne) {
  char pattern[] = "/tmp/bikerace-bundle-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::ofstream(fs::path(pattern) / "big.png", std::ios::binary) << AsText(EncodePng(64, 32, PngLayout::Rgba8));
  web().settings().bundledRoot = pattern;
  web().settings().waitForDecodes = false;  // as in a window

  // A gate that holds the decodes until the test opens it. A shared future lets more than one
  // decode wait for the same release.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  const std::thread::id mainLoop = std::this_thread::get_id();
  // Atomic because the decoding thread writes the counters while this one reads them.
  std::atomic<int> decodedOnTheMainLoop = 0;
  std::atomic<int> decodes = 0;
  web().decoder().SetDecodeFunction(
      [&](std::span<const uint8_t> data, DecodedImage& out, std::string& error, const ImageLimits& limits) {
        // A decode on the main loop would block here for good, because that same thread opens the
        // gate further down. The counter below catches one that runs there after the gate is open.
        released.wait();
        if (std::this_thread::get_id() == mainLoop) ++decodedOnTheMainLoop;
        const bool ok = DecodeImage(data, out, error, limits);
        ++decodes;  // the last this test's locals are touched
        return ok;
      });
  WebRequest icon = WebRequest::GetBundledTexture("big.png");
  WebRequest dropped = WebRequest::GetBundledTexture("big.png");
  icon.Send();
  dropped.Send();
  world.RunFrames(10);
  EXPECT_FALSE(icon.isDone()) << "frames go on while the image decodes";
  // A request still counts as running while its image decodes, although its bytes have been read.
  EXPECT_EQ(web().running(), 2u);
  dropped.Abort();  // given up while decoding: its pixels are never handed over
  // The count drops as soon as Abort returns, even though the gate still holds the decodes.
  EXPECT_EQ(web().running(), 1u);

  release.set_value();
  RunUntil([&] { return icon.isDone(); });
  ASSERT_EQ(icon.result(), WebResult::Success) << icon.error();
  EXPECT_EQ(icon.texture().width, 64);
  // 64 * 32 * 4 = 8192 bytes, the whole picture as RGBA.
  EXPECT_EQ(icon.texture().pixels.size(), 64u * 32 * 4);
  EXPECT_EQ(decodedOnTheMainLoop, 0);
  // An aborted request ends as a connection error, and the decode that finishes later must not
  // turn it into a success.
  EXPECT_EQ(dropped.result(), WebResult::ConnectionError);
  EXPECT_TRUE(dropped.texture().empty());
  EXPECT_EQ(web().running(), 0u);
  // The dropped image still decodes on the worker; it must be done with this test's locals.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (decodes < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_EQ(decodes, 2);
  // Takes out the lambda, whose captured references end with this test, so that no later decode
  // can call it.
  web().decoder().SetDecodeFunction(nullptr);
  fs::remove_all(pattern);
}
