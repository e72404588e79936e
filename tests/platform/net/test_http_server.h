#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests: one thread accepts,
// one thread per connection answers from the routes the test gave. Nothing else is reachable.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct HttpResponse {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool sendLength = true;  // false: no Content-Length, the body ends when the connection closes
  bool hang = false;       // accept the request and never answer (until the server stops)
};

class TestHttpServer {
 public:
  using Handler = std::function<HttpResponse(const std::string& path)>;

  TestHttpServer();
  ~TestHttpServer();

  void Route(const std::string& path, HttpResponse response);
  void RoutePrefix(const std::string& prefix, Handler handler);
  std::string Url(const std::string& path) const;
  int port() const { return port_; }
  std::vector<std::string> requests() const;

 private:
  void AcceptLoop();
  void Serve(int fd);
  HttpResponse Answer(const std::string& path);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::map<std::string, HttpResponse> routes_;
  std::vector<std::pair<std::string, Handler>> prefixes_;
  std::vector<std::string> requests_;
  std::vector<std::thread> connections_;
};

}  // namespace testing_support
