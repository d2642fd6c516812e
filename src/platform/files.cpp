// Files, folders and the little-endian number format of the game's files.
#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

#include "internal.h"
#include "system.h"

namespace plat {

namespace {

// The installed game's own files, read where the player has no copy; empty
// while the working folder is the game's folder itself.
std::string shippedFolder;

// Why the last write failed, for the line that tells the player.
std::string lastError;
// Why the last read failed.
ReadFailure lastRead = ReadFailure::kNone;
// The files refused for not being regular ones, each named once.
std::set<std::string> refusedFiles;

bool Failed(int error) {
  NoteFileError(error);
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Mode for a new file: what open(2) would give with 0666 under the umask.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

PathType GetPathType(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return PathType::None;
  if (S_ISDIR(st.st_mode)) return PathType::Folder;
  if (S_ISREG(st.st_mode)) return PathType::File;
  return PathType::None;
}

std::string Locate(const std::string& path) {
  if (shippedFolder.empty() || path.empty() || path[0] == '/') return path;
  // Whatever stands under the name in the player's folder is the player's,
  // a file or not.
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return path;
  std::string shipped = shippedFolder + path;
  return GetPathType(shipped) == PathType::None ? path : shipped;
}

FILE* detail::OpenToRead(const std::string& name) {
  std::string path = Locate(name);
  // Without blocking: a pipe or a device in a file's place must not hold the
  // game for ever before anything is known of it.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  int error = errno;
  struct stat st;
  bool known = fd >= 0 ? fstat(fd, &st) == 0 : stat(path.c_str(), &st) == 0;
  if (known && !S_ISREG(st.st_mode)) {
    if (fd >= 0) close(fd);
    // Said once a run, however often the game comes back to the file.
    if (refusedFiles.insert(path).second) {
      std::fprintf(stderr, "vexlan: %s is not a regular file: not read\n", Escaped(path).c_str());
    }
    lastRead = ReadFailure::kNotRegular;
    return nullptr;
  }
  if (fd < 0 || !known) {
    if (fd >= 0) close(fd);
    lastRead = fd < 0 && error == ENOENT ? ReadFailure::kMissing : ReadFailure::kFailed;
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  FILE* f = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(fd, "rb") : nullptr;
  if (!f) {
    close(fd);
    lastRead = ReadFailure::kFailed;
    return nullptr;
  }
  lastRead = ReadFailure::kNone;
  return f;
}

ReadFailure LastReadFailure() {
  return lastRead;
}

bool ReadFile(const std::string& name, std::string& bytes, size_t maxBytes) {
  bytes.clear();
  FILE* f = detail::OpenToRead(name);
  if (!f) return false;
  // A file too large (a huge sparse one too) is refused before a byte is read.
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
    std::fclose(f);
    lastRead = ReadFailure::kTooLarge;
    return false;
  }
  char buf[65536];
  size_t n;
  bool ok = true;
  while (ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    ok = bytes.size() + n <= maxBytes;
    if (ok) bytes.append(buf, n);
  }
  if (!ok) lastRead = ReadFailure::kTooLarge;  // it grew while it was read
  if (ok && std::ferror(f)) {
    ok = false;
    lastRead = ReadFailure::kFailed;
  }
  std::fclose(f);
  if (!ok) bytes.clear();
  return ok;
}

bool ReadFileHead(const std::string& name, std::string& bytes, size_t count) {
  bytes.clear();
  FILE* f = detail::OpenToRead(name);
  if (!f) return false;
  char buf[4096];
  size_t n;
  while (bytes.size() < count &&
         (n = std::fread(buf, 1, std::min(sizeof buf, count - bytes.size()), f)) > 0) {
    bytes.append(buf, n);
  }
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) {
    bytes.clear();
    lastRead = ReadFailure::kFailed;
  }
  return ok;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
  if (path.empty()) return Failed(ENOENT);
  if (GetPathType(path) == PathType::Folder) return Failed(EISDIR);
  if (!WritableFolderOf(path)) return false;
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = (slash == std::string::npos ? std::string() : folder) + "." + name + ".XXXXXX";

  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Failed(errno);
  // Keep the permissions of the file being replaced (mkstemp makes it 0600).
  struct stat st;
  mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    return Failed(error);
  }
  SyncFolder(folder);  // the rename itself reaches the disk
  return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::string bytes;
  if (!ReadFile(path, bytes)) return false;
  lines = SplitLines(bytes);
  return true;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  // A last line without a line feed still counts.
  if (!bytes.empty() && bytes.back() != '\n') lines.push_back(line);
  return lines;
}

// Deletes and renames stay in the game's folders as writes do: a folder
// that is a link out of them is refused (see WritableFolderOf).
bool DeleteFile(const std::string& path) {
  if (GetPathType(path) != PathType::File || !WritableFolderOf(path)) return false;
  return unlink(path.c_str()) == 0 || Failed(errno);
}

bool RenameFile(const std::string& from, const std::string& to) {
  bool oneFolder = from.substr(0, from.rfind('/') + 1) == to.substr(0, to.rfind('/') + 1);
  if (!WritableFolderOf(from) || (!oneFolder && !WritableFolderOf(to))) return false;
  return std::rename(from.c_str(), to.c_str()) == 0 || Failed(errno);
}

bool SyncFolder(const std::string& folder) {
  int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  bool ok = fsync(dir) == 0;
  close(dir);
  return ok;
}

namespace {

// The file a temporary of ours stands for, or "" when `entry` is not named as
// the two writers name theirs: "." + name + "." and six letters or digits
// (mkstemp in WriteFileAtomic), name + ".tmp" + a process id (SavePixmap).
std::string UnfinishedTarget(const std::string& entry) {
  auto alnum = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  size_t n = entry.size();
  if (n >= 9 && entry[0] == '.' && entry[n - 7] == '.' &&
      std::all_of(entry.end() - 6, entry.end(), alnum)) {
    return entry.substr(1, n - 8);
  }
  size_t tmp = entry.rfind(".tmp");
  if (tmp != std::string::npos && tmp > 0 && tmp + 4 < n &&
      std::all_of(entry.begin() + static_cast<long>(tmp) + 4, entry.end(),
                  [](char c) { return c >= '0' && c <= '9'; })) {
    return entry.substr(0, tmp);
  }
  return "";
}

}  // namespace

void RemoveUnfinishedWritesIn(const std::string& folder,
                              const std::function<bool(const std::string&)>& ours) {
  std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const std::string& entry : ListFolder(folder.empty() ? "." : folder)) {
    std::string target = UnfinishedTarget(entry);
    if (!target.empty() && ours(target)) DeleteFile(prefix + entry);
  }
}

void RemoveUnfinishedWrites(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return;
  RemoveUnfinishedWritesIn(folder, [&name](const std::string& target) { return target == name; });
}

std::string EnterGameFolder() {
  shippedFolder.clear();
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  path[n] = '\0';
  std::string folder(path);
  folder.resize(folder.rfind('/') + 1);
  // Installed, the program sits in bin/ and its files in share/vexlan/.
  const std::string installed = folder + VEXLAN_DATA_FROM_PROGRAM;
  if (GetPathType(folder + "gfx") != PathType::Folder &&
      GetPathType(installed + "gfx") == PathType::Folder) {
    folder = installed;
  }
  if (chdir(folder.c_str()) != 0) return "";
  if (access(".", W_OK) == 0) return "";
  char* own = SDL_GetPrefPath("", "vexlan");
  std::string player = own ? own : "";
  SDL_free(own);
  if (player.empty() || chdir(player.c_str()) != 0) {
    std::fprintf(stderr,
                 "vexlan: no folder for your files (%s): settings and scores will not be kept\n",
                 SDL_GetError());
    return "";
  }
  shippedFolder = folder;
  return player;
}

bool SeedFromGame(const std::string& path) {
  if (shippedFolder.empty() || GetPathType(path) != PathType::None) return true;
  // A copy cut short the last time is done again, from the start.
  RemoveUnfinishedWrites(path);
  for (size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    MakeFolder(path.substr(0, slash));
  }
  std::string bytes;
  return !ReadFile(shippedFolder + path, bytes) || WriteFileAtomic(path, bytes);
}

bool MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  if (mkdir(path.c_str(), 0777) == 0) return true;
  return errno == EEXIST && GetPathType(path) == PathType::Folder;
}

std::string FullPath(const std::string& path) {
  char here[PATH_MAX];
  if (path.empty() || path[0] == '/' || !getcwd(here, sizeof here)) return path;
  return std::string(here) + (here[1] == '\0' ? "" : "/") + path;
}

std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  // Directory order differs between file systems; sorted, every run agrees.
  std::sort(names.begin(), names.end());
  return names;
}

std::string FileError() {
  return lastError;
}

void NoteFileError(int error) {
  lastError = std::strerror(error);
}

void NoteFileError(const std::string& why) {
  lastError = why;
}

bool WritableFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (path.empty() || path[0] == '/' || slash == std::string::npos) return true;
  std::string folder = path.substr(0, slash + 1);
  // Two system calls where the kernel can say it: the folder resolved
  // without leaving the working folder. A filing renames dozens of files.
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH;
  int fd = static_cast<int>(syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how));
  if (fd >= 0) {
    close(fd);
    return true;
  }
  // A folder that does not resolve fails the write on its own.
  if (errno == ENOENT || errno == ENOTDIR) return true;
  // Refused (or a kernel without the call): resolved in full, since a link
  // by its full name may still lead inside.
  char here[PATH_MAX], there[PATH_MAX];
  if (!realpath(".", here) || !realpath(folder.c_str(), there)) return true;
  std::string inside = here, resolved = there;
  if (resolved.compare(0, inside.size(), inside) == 0 &&
      (resolved.size() == inside.size() || resolved[inside.size()] == '/')) {
    return true;
  }
  lastError = "its folder is a link out of the game's folder";
  return false;
}

void PutInt32LE(std::string& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xff);
}

int32_t GetInt32LE(const std::string& in, size_t offset) {
  if (offset > in.size() || in.size() - offset < 4) return 0;
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) {
    u |= static_cast<uint32_t>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
  }
  return static_cast<int32_t>(u);
}

}  // namespace plat
