/*
 * Runs a loopback HTTP server on its own thread: the constructor binds and listens, then Serve
 * accepts one connection at a time and Handle reads the request and answers per the chosen manner.
 * A pipe written once by the destructor wakes every wait, so the thread ends before the sockets
 * close. The last request is shared with the test under a mutex.
 */
#include "board_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "persist/netboard.h"
#include "support/game_folder.h"

namespace {

// A socket bound to a free loopback port; the port is stored in `port`.
int BindLoopback(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname then reads back the one given.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    throw std::runtime_error("bind failed");
  }
  port = ntohs(addr.sin_port);
  return fd;
}

enum class Ready { Yes, TimedOut, Stop };

// Waits for `events` on `fd` for up to `ms` (negative: no limit) unless the
// stop pipe is written first.
Ready WaitOn(int fd, short events, int stop, int ms) {
  for (;;) {
    pollfd p[2] = {{fd, events, 0}, {stop, POLLIN, 0}};
    int n = poll(p, 2, ms);
    // A signal interrupting poll is not an answer, so the wait starts again.
    if (n < 0 && errno == EINTR) continue;
    // The stop pipe wins even if the socket is also ready, and a poll error is treated as
    // stopping.
    if (n < 0 || p[1].revents) return Ready::Stop;
    return n == 0 ? Ready::TimedOut : Ready::Yes;
  }
}

// False once the client has gone or the server is stopping.
bool SendAll(int fd, const char* data, size_t size, int stop) {
  size_t done = 0;
  while (done < size) {
    if (WaitOn(fd, POLLOUT, stop, -1) != Ready::Yes) return false;
    // MSG_NOSIGNAL makes a closed client return an error instead of raising SIGPIPE.
    ssize_t n = send(fd, data + done, size - done, MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// True when the client has closed its end (or the server is stopping).
bool ClientGone(int fd, int stop, int ms) {
  Ready r = WaitOn(fd, POLLIN, stop, ms);
  if (r == Ready::Stop) return true;
  if (r == Ready::TimedOut) return false;
  char buffer[256];
  ssize_t n = recv(fd, buffer, sizeof buffer, 0);
  // Bytes read here are thrown away; only an orderly close (0) or a real error means gone.
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
}

}  // namespace

BoardServer::BoardServer(std::string reply, Manner manner, char filler)
    : reply_(std::move(reply)), manner_(manner), filler_(filler) {
  listener_ = BindLoopback(port_);
  // The stop pipe must exist before the thread starts, since every wait polls it.
  if (listen(listener_, 8) != 0 || pipe2(stop_, O_CLOEXEC) != 0) {
    throw std::runtime_error("listen failed");
  }
  thread_ = std::thread([this] { Serve(); });
}

BoardServer::~BoardServer() {
  char byte = 0;
  // The byte is never read, so every later wait also sees Stop and the thread cannot block again.
  ssize_t ignored = write(stop_[1], &byte, 1);
  (void)ignored;
  // The thread is joined before any descriptor it polls is closed.
  thread_.join();
  close(listener_);
  close(stop_[0]);
  close(stop_[1]);
}

std::string BoardServer::Host() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string BoardServer::Request() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return request_;
}

std::string BoardServer::RefusingHost() {
  int port = 0;
  // Binding then closing leaves a port that was free a moment ago with no listener, so a connect
  // is refused.
  close(BindLoopback(port));
  return "127.0.0.1:" + std::to_string(port);
}

void BoardServer::Serve() {
  for (;;) {
    if (WaitOn(listener_, POLLIN, stop_[0], -1) != Ready::Yes) return;
    // The connection is non-blocking, so each read and write below waits with WaitOn first.
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) continue;
    ++connections_;
    // Connections are handled one after another; the next is not accepted until this one is
    // closed.
    Handle(connection);
    close(connection);
  }
}

void BoardServer::Handle(int connection) {
  std::string request;
  // Reads until the blank line ending the headers, or until 64 KiB have come without one.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    // After five seconds with nothing, or on stop, the connection is dropped and the request is
    // not recorded.
    if (WaitOn(connection, POLLIN, stop_[0], 5000) != Ready::Yes) return;
    char buffer[4096];
    ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // A closed or failed client ends reading, but what arrived is still recorded.
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    request_ = request;
  }
  const int stop = stop_[0];
  switch (manner_) {
    case Manner::Answer:
      SendAll(connection, reply_.data(), reply_.size(), stop);
      break;
    case Manner::Silent:
      // Reads and discards until the client closes, never sending a byte.
      while (!ClientGone(connection, stop, -1)) {
      }
      break;
    case Manner::Trickle:
      for (char c : reply_) {
        // Stops early if a send fails or the client closes during the pause between bytes.
        if (!SendAll(connection, &c, 1, stop) || ClientGone(connection, stop, kTrickleMs)) break;
      }
      break;
    case Manner::Endless: {
      if (!SendAll(connection, reply_.data(), reply_.size(), stop)) break;
      std::string filler(65536, filler_);
      // 64 KiB of filler at a time until a send fails: the client closed or the server is
      // stopping.
      while (SendAll(connection, filler.data(), filler.size(), stop)) {
      }
      break;
    }
  }
}

std::string BoardReply(const std::string& firstLine, const std::vector<std::string>& lines) {
  // An HTTP/1.0 reply with no Content-Length, so the body ends where the connection does.
  std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + firstLine + "\r\n";
  for (const std::string& line : lines) reply += line + "\r\n";
  return reply;
}

void WriteBoardSettings(const std::string& host, const std::string& upload) {
  // Lines end in CR LF, matching the board's own replies.
  WriteBytes(kNetBoardSettingsFile,
             "# written by a test\r\nhost = " + host + "\r\nupload = " + upload + "\r\n");
}
