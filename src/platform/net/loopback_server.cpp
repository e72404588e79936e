// The only file that includes cpp-httplib's header, so its weight is paid once.
#include "platform/net/loopback_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "platform/net/web_request_service.h"

namespace engine {

struct LoopbackServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  int listenSocket = -1;
  mutable std::mutex mutex;
  std::map<std::string, Handler> exact;
  std::vector<std::pair<std::string, Handler>> prefixes;
  std::vector<std::string> requests;

  LoopbackReply Answer(const std::string& path) {
    Handler handler;
    {
      std::lock_guard lock(mutex);
      requests.push_back(path);
      if (auto it = exact.find(path); it != exact.end()) {
        handler = it->second;
      } else {
        for (auto& [prefix, h] : prefixes)
          if (path.compare(0, prefix.size(), prefix) == 0) {
            handler = h;
            break;
          }
      }
    }
    if (!handler) return {404, "text/plain", "not found", {}, {}};
    return handler(path);
  }

  void Serve(const httplib::Request& request, httplib::Response& response) {
    LoopbackReply reply = Answer(request.path);
    response.status = reply.status;
    for (auto& [k, v] : reply.headers) response.set_header(k, v);
    if (!reply.stream) {
      response.set_content(reply.body, reply.contentType.c_str());
      return;
    }
    auto stream = std::make_shared<std::function<bool(std::string&, bool&)>>(std::move(reply.stream));
    response.set_chunked_content_provider(reply.contentType, [stream](size_t, httplib::DataSink& sink) {
      std::string piece;
      bool done = false;
      const bool more = (*stream)(piece, done);
      if (!piece.empty() && !sink.write(piece.data(), piece.size())) return false;
      if (done) sink.done();
      return more || done;
    });
  }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
  // One request per connection and short read waits: no thread idles on a kept-alive
  // connection, so a burst of icon downloads finds free threads and stopping is quick.
  impl_->server.set_keep_alive_max_count(1);
  impl_->server.set_keep_alive_timeout(1);
  impl_->server.set_read_timeout(2, 0);
  impl_->server.set_write_timeout(2, 0);
  // The library listens with a queue of five: a burst of icon downloads would see
  // connections dropped and retried a second later. Its socket gets a full-length queue.
  impl_->server.set_socket_options([this](socket_t sock) {
    httplib::default_socket_options(sock);
    impl_->listenSocket = sock;
  });
  impl_->server.Get(".*", [this](const httplib::Request& rq, httplib::Response& rs) { impl_->Serve(rq, rs); });
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Route(std::string path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->exact[std::move(path)] = std::move(handler);
}

void LoopbackServer::RoutePrefix(std::string prefix, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->prefixes.emplace_back(std::move(prefix), std::move(handler));
}

bool LoopbackServer::Start(std::string& error) {
  if (running()) return true;
  const int port = impl_->server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    error = "the loopback server found no free port on 127.0.0.1";
    return false;
  }
  impl_->port = port;
  if (impl_->listenSocket >= 0) ::listen(impl_->listenSocket, SOMAXCONN);
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // stop() only takes effect once the listening loop runs.
  for (int i = 0; i < 2000 && !impl_->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void LoopbackServer::Stop() {
  if (!impl_->thread.joinable()) return;
  impl_->server.stop();
  impl_->thread.join();
}

bool LoopbackServer::running() const { return impl_->thread.joinable(); }
int LoopbackServer::port() const { return impl_->port; }
std::string LoopbackServer::origin() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

std::vector<std::string> LoopbackServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

namespace {
const char* TypeOf(const std::string& path) {
  auto ends = [&](const char* ext) {
    const std::string e(ext);
    return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".json")) return "application/json";
  if (ends(".png")) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  return "application/octet-stream";
}
constexpr size_t kMaxServedFile = 4 * 1024 * 1024;
}  // namespace

LoopbackReply ServeFile(const std::string& root, const std::string& relative) {
  std::string path, error;
  LoopbackReply missing{404, "text/plain", "not found", {}, {}};
  if (!ResolveBundledPath(root, relative, path, error)) return missing;
  std::ifstream file(path, std::ios::binary);
  if (!file) return missing;
  // Read in pieces up to the cap, not into a buffer of the cap's size: each of the server's
  // threads would keep a cap's worth of touched memory in its own allocator arena.
  std::string body;
  char piece[16 * 1024];
  while (file.read(piece, sizeof piece) || file.gcount() > 0) {
    body.append(piece, static_cast<size_t>(file.gcount()));
    if (body.size() > kMaxServedFile) return missing;
  }
  if (file.bad()) return missing;
  return {200, TypeOf(relative), std::move(body), {}, {}};
}

}  // namespace engine
