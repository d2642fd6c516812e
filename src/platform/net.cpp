// The score board's HTTP/1.0 client: non-blocking sockets and poll against
// one deadline, name lookups that cannot outlast it, and capped reading.
#include "net.h"

#include <netdb.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Deadline {
  SteadyClock::time_point end;
  const Waiting* waiting = nullptr;

  // Whole milliseconds left, rounded up so a wait never spins on a zero
  // timeout; 0 once the deadline has passed.
  int RemainingMs() const {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(end - SteadyClock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
  }
  // The next wait's length: the time left, in slices of a frame when the
  // caller keeps its window going meanwhile.
  int SliceMs() const {
    int ms = RemainingMs();
    return waiting && *waiting ? std::min(ms, kWaitSliceMs) : ms;
  }
  // False once the caller gives up the wait.
  bool KeepWaiting() const { return !waiting || !*waiting || (*waiting)(); }
};

struct Address {
  sockaddr_storage addr{};
  socklen_t len = 0;
  int family = 0;
};

// "name", "name:port", "[v6]" or "[v6]:port". Spaces and control bytes are
// refused: the host goes into the request as written.
bool SplitHost(const std::string& host, std::string& name, std::string& port) {
  if (host.empty()) return false;
  for (unsigned char c : host) {
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  port = "80";
  if (host[0] == '[') {
    size_t close = host.find(']');
    if (close == std::string::npos) return false;
    name = host.substr(1, close - 1);
    std::string rest = host.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return false;
      port = rest.substr(1);
    }
  } else {
    size_t colon = host.find(':');
    if (colon == std::string::npos || host.find(':', colon + 1) != std::string::npos) {
      name = host;  // no port, or a bare IPv6 address
    } else {
      name = host.substr(0, colon);
      port = host.substr(colon + 1);
    }
  }
  if (name.empty() || port.empty() || port.size() > 5) return false;
  if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  int number = std::stoi(port);
  return number >= 1 && number <= 65535;
}

void CopyAddresses(const addrinfo* list, std::vector<Address>& out) {
  for (const addrinfo* a = list; a; a = a->ai_next) {
    if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Address address;
    std::memcpy(&address.addr, a->ai_addr, a->ai_addrlen);
    address.len = a->ai_addrlen;
    address.family = a->ai_family;
    out.push_back(address);
  }
}

addrinfo Hints(int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  return hints;
}

// getaddrinfo may block far longer than any deadline, so a name lookup runs on
// a thread of its own; when the deadline passes first the thread is left to
// finish on its own and drops the shared record then.
struct Lookup {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::string name, port;
  std::vector<Address> addresses;
};

// Lookups still running after their caller gave up; a resolver that hangs
// cannot pile up threads without end.
std::atomic<int> lookupsRunning{0};
constexpr int kMaxLookupsRunning = 4;

void* RunLookup(void* arg) {
  auto* held = static_cast<std::shared_ptr<Lookup>*>(arg);
  std::shared_ptr<Lookup> lookup = std::move(*held);
  delete held;
  addrinfo hints = Hints(AI_NUMERICSERV);
  addrinfo* list = nullptr;
  std::vector<Address> found;
  if (getaddrinfo(lookup->name.c_str(), lookup->port.c_str(), &hints, &list) == 0) {
    CopyAddresses(list, found);
    freeaddrinfo(list);
  }
  {
    std::lock_guard<std::mutex> lock(lookup->mutex);
    lookup->addresses = std::move(found);
    lookup->finished = true;
  }
  lookup->done.notify_all();
  lookupsRunning.fetch_sub(1);
  return nullptr;
}

bool Resolve(const std::string& name, const std::string& port, const Deadline& deadline,
             std::vector<Address>& out) {
  // Addresses written as numbers need no lookup and never block.
  addrinfo hints = Hints(AI_NUMERICHOST | AI_NUMERICSERV);
  addrinfo* list = nullptr;
  if (getaddrinfo(name.c_str(), port.c_str(), &hints, &list) == 0) {
    CopyAddresses(list, out);
    freeaddrinfo(list);
    return !out.empty();
  }
  if (lookupsRunning.fetch_add(1) >= kMaxLookupsRunning) {
    lookupsRunning.fetch_sub(1);
    return false;
  }
  auto lookup = std::make_shared<Lookup>();
  lookup->name = name;
  lookup->port = port;
  auto* held = new std::shared_ptr<Lookup>(lookup);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  int started = pthread_create(&thread, &attr, RunLookup, held);
  pthread_attr_destroy(&attr);
  if (started != 0) {
    delete held;
    lookupsRunning.fetch_sub(1);
    return false;
  }
  std::unique_lock<std::mutex> lock(lookup->mutex);
  while (!lookup->done.wait_for(lock, std::chrono::milliseconds(deadline.SliceMs()),
                                [&] { return lookup->finished; })) {
    if (deadline.RemainingMs() <= 0) return false;
    lock.unlock();
    bool going = deadline.KeepWaiting();
    lock.lock();
    if (!going) return false;
  }
  out = std::move(lookup->addresses);
  return !out.empty();
}

// Waits until `fd` is ready for `events` (or has an error or hang-up to
// report); false when the deadline passes first.
bool WaitFor(int fd, short events, const Deadline& deadline) {
  for (;;) {
    int ms = deadline.SliceMs();
    if (ms <= 0) return false;
    pollfd p{fd, events, 0};
    int n = poll(&p, 1, ms);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
    if (!deadline.KeepWaiting()) return false;
  }
}

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

int ConnectAny(const std::vector<Address>& addresses, const Deadline& deadline) {
  for (const Address& a : addresses) {
    if (deadline.RemainingMs() <= 0) break;
    int fd = socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.len) == 0) return fd;
    if (errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline)) {
      int error = 0;
      socklen_t len = sizeof error;
      if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0) return fd;
    }
    close(fd);
  }
  return -1;
}

bool SendAll(int fd, const std::string& bytes, const Deadline& deadline) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return false;
    } else if (!WaitFor(fd, POLLOUT, deadline)) {
      return false;
    }
  }
  return true;
}

// Reads to the end of the connection within the caps.
bool ReceiveAll(int fd, const Deadline& deadline, ResponseReader& reader) {
  char buffer[4096];
  for (;;) {
    if (!WaitFor(fd, POLLIN, deadline)) return false;
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!reader.Take(buffer, static_cast<size_t>(n))) return false;
  }
}

}  // namespace

bool HttpGet(const std::string& host, const std::string& path, std::string& body,
             const FetchLimits& limits, const Waiting& waiting) {
  body.clear();
  Deadline deadline{SteadyClock::now() + std::chrono::milliseconds(std::max(0, limits.deadlineMs)),
                    &waiting};
  std::string name, port;
  if (!SplitHost(host, name, port) || path.empty() || path[0] != '/') return false;
  for (unsigned char c : path) {
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  std::vector<Address> addresses;
  if (!Resolve(name, port, deadline, addresses)) return false;
  Socket socket(ConnectAny(addresses, deadline));
  if (socket.fd() < 0) return false;
  std::string request = "GET " + path + " HTTP/1.0\r\nHost: " + host + "\r\n\r\n";
  if (!SendAll(socket.fd(), request, deadline)) return false;
  ResponseReader reader(limits);
  return ReceiveAll(socket.fd(), deadline, reader) && reader.Finish(body);
}

bool ResponseReader::Take(const char* bytes, size_t n) {
  if (broken_) return false;
  if (n > limits_.maxBytes - response_.size()) {
    broken_ = true;
    return false;
  }
  for (size_t i = 0; i < n && bodyAt_ == std::string::npos; ++i) {
    char c = bytes[i];
    if (c == '\n') {
      if (lineLength_ == 0) bodyAt_ = response_.size() + i + 1;
      lineLength_ = 0;
    } else if (c != '\r' && ++lineLength_ > limits_.maxHeaderLine) {
      broken_ = true;
      return false;
    }
  }
  response_.append(bytes, n);
  return true;
}

bool ResponseReader::Finish(std::string& body) const {
  body.clear();
  if (broken_ || bodyAt_ == std::string::npos) return false;
  body = response_.substr(bodyAt_);
  return true;
}

}  // namespace plat
