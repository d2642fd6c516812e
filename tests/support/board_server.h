// A web server on loopback for the score-board tests, serving one canned
// answer to every connection in the manner a test asks for, on a thread of
// its own.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BoardServer {
 public:
  enum class Manner {
    Answer,   // the reply at once, then the end of the connection
    Silent,   // reads the request and never answers
    Trickle,  // the reply one byte every kTrickleMs
    Endless,  // the reply, then filler bytes for as long as the client reads
  };
  static constexpr int kTrickleMs = 100;

  explicit BoardServer(std::string reply, Manner manner = Manner::Answer, char filler = 'x');
  ~BoardServer();
  BoardServer(const BoardServer&) = delete;
  BoardServer& operator=(const BoardServer&) = delete;

  // "127.0.0.1:port", the form the board's settings take.
  std::string Host() const;
  int Port() const { return port_; }
  int Connections() const { return connections_; }
  // The bytes of the last request, up to its empty line.
  std::string Request() const;

  // A loopback address where nobody listens: connecting is refused.
  static std::string RefusingHost();

 private:
  void Serve();
  void Handle(int connection);

  std::string reply_;
  Manner manner_;
  char filler_;
  int listener_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};  // a pipe: written to end the thread
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::string request_;
  std::thread thread_;
};

// A board as the server holds it: an HTTP/1.0 header, then the marker line
// and the lines given, each ended by CR LF.
std::string BoardReply(const std::string& firstLine, const std::vector<std::string>& lines);
// Writes the board's settings file in the working folder.
void WriteBoardSettings(const std::string& host, const std::string& upload);
