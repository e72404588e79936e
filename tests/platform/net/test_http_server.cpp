/*
 * Answers HTTP requests from canned routes so that tests need no outside network. AcceptLoop hands
 * a connection to Serve, which reads up to the blank line, gets the response from Answer, sends it
 * and closes. mutex_ guards the routes and the request log, and the loops poll stop_ so that the
 * destructor can join their threads.
 */
#include "test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

TestHttpServer::TestHttpServer() {
  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 16) != 0)
    throw std::runtime_error("bind/listen failed");
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because the new thread uses listenFd_ at once.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  stop_ = true;
  // The acceptor is joined first because it alone adds to connections_; after that the list can be
  // walked without a lock.
  acceptor_.join();
  for (auto& t : connections_) t.join();
  close(listenFd_);
}

void TestHttpServer::Route(const std::string& path, HttpResponse response) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(response);
}

void TestHttpServer::RoutePrefix(const std::string& prefix, Handler handler) {
  std::lock_guard lock(mutex_);
  prefixes_.emplace_back(prefix, std::move(handler));
}

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TestHttpServer::AcceptLoop() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 20 ms limit is what lets the loop notice stop_ when nobody connects.
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

// A handler runs with mutex_ held, so it must not call Route, RoutePrefix or requests(), which
// would deadlock; Url takes no lock. The path is logged before the lookup, so a 404 is recorded
// too.
HttpResponse TestHttpServer::Answer(const std::string& path) {
  std::lock_guard lock(mutex_);
  requests_.push_back(path);
  if (auto it = routes_.find(path); it != routes_.end()) return it->second;
  for (auto& [prefix, handler] : prefixes_)
    if (path.compare(0, prefix.size(), prefix) == 0) return handler(path);
  return {404, "not found", {}, true, false};
}

static bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data. MSG_NOSIGNAL turns a client that has hung up into an
    // error return instead of a SIGPIPE that would end the test program.
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

void TestHttpServer::Serve(int fd) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // In "GET /feed HTTP/1.1" the spaces are at 3 and 9, which gives the 5 characters from index 4,
  // "/feed".
  const size_t start = request.find(' ');
  const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
  if (end != std::string::npos) {
    const HttpResponse r = Answer(request.substr(start + 1, end - start - 1));
    if (r.hang) {
      while (!stop_) usleep(5000);
    } else {
      std::string head = "HTTP/1.1 " + std::to_string(r.status) + " Test\r\nConnection: close\r\n";
      for (const auto& [k, v] : r.headers) head += k + ": " + v + "\r\n";
      if (r.sendLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
      SendAll(fd, head + "\r\n");
      SendAll(fd, r.body);
    }
  }
  shutdown(fd, SHUT_RDWR);
  close(fd);
}

}  // namespace testing_support
