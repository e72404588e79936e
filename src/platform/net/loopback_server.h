#pragma once
// An HTTP server on 127.0.0.1 and a port the system picks, inside this process: the game
// serves its bundled cross-promotion feed with it, so the feed goes through the same web
// requests as any other server's, and tests use it to play a misbehaving server. It answers
// from its own threads; handlers must be safe to call from them. Nothing outside the machine
// can reach it.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct LoopbackReply {
  int status = 200;
  std::string contentType = "application/octet-stream";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Instead of `body`: the body sent in pieces, chunk by chunk. Called again while it returns
  // true and the client still reads; returning false with `done` unset drops the connection
  // mid-answer, with `done` set ends the body properly.
  std::function<bool(std::string& piece, bool& done)> stream;
};

class LoopbackServer {
 public:
  using Handler = std::function<LoopbackReply(const std::string& path)>;

  LoopbackServer();
  ~LoopbackServer();  // stops
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Routes may be added at any time. An exact path wins over a prefix; unknown paths get 404.
  void Route(std::string path, Handler handler);
  void RoutePrefix(std::string prefix, Handler handler);

  // Binds and starts answering; false with the reason when no port could be had.
  bool Start(std::string& error);
  void Stop();
  bool running() const;

  int port() const;
  std::string origin() const;  // "http://127.0.0.1:PORT"
  std::string Url(const std::string& path) const { return origin() + path; }
  // Paths asked for so far, in order.
  std::vector<std::string> requests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A reply with the bytes of a file below `root` (by a relative path that may not leave it),
// typed by its extension; 404 when absent or refused.
LoopbackReply ServeFile(const std::string& root, const std::string& relative);

}  // namespace engine
