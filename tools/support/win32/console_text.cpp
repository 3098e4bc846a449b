#include "support/console_text.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "base/win32/handles.h"
#include "base/win32/wide_text.h"

namespace vdx::support {

namespace {

bool IsConsole(int fd) {
  const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode) != 0;
}

// The C runtime's text or binary mode of a descriptor.
int ModeOf(int fd) {
  const int mode = _setmode(fd, _O_BINARY);
  _setmode(fd, mode);
  return mode;
}

void WriteToConsole(HANDLE console, const std::wstring& text) {
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data() + done, static_cast<DWORD>(text.size() - done), &written, nullptr) ||
        written == 0)
      return;
    done += written;
  }
}

}  // namespace

// The descriptors that are a console write into one pipe, so that the console shows output and
// errors in the order they were written; a thread reads the pipe and writes the text to the
// console the first of them was.
struct ConsoleText::Route {
  std::vector<std::pair<int, int>> moved;  // descriptor, its console descriptor kept aside
  win32::FileHandle pipe;                  // the read end
  std::thread writer;
};

ConsoleText::ConsoleText() {
  auto route = std::make_unique<Route>();
  for (const int fd : {1, 2}) {
    if (!IsConsole(fd)) continue;
    std::fflush(fd == 1 ? stdout : stderr);
    const int kept = _dup(fd);
    if (kept != -1) route->moved.emplace_back(fd, kept);
  }
  const auto keepNone = [&route] {
    for (const auto& [fd, kept] : route->moved) _close(kept);
  };
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (route->moved.empty() || !CreatePipe(&readEnd, &writeEnd, nullptr, 0)) {
    keepNone();
    return;
  }
  route->pipe.reset(readEnd);
  const int pipeFd = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_BINARY);
  if (pipeFd == -1) {
    CloseHandle(writeEnd);
    keepNone();
    return;
  }
  const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(route->moved.front().second));
  try {
    route->writer = std::thread([pipe = route->pipe.get(), console] {
      Utf8Pieces pieces;
      char buf[4096];
      DWORD got = 0;
      while (ReadFile(pipe, buf, sizeof buf, &got, nullptr) && got > 0)
        WriteToConsole(console, win32::Utf16FromUtf8(pieces.Take(std::string_view(buf, got))));
      WriteToConsole(console, win32::Utf16FromUtf8(pieces.Rest()));
    });
  } catch (...) {
    // No thread: the streams stay on the console, with the bytes as they are.
    _close(pipeFd);
    keepNone();
    return;
  }
  for (const auto& [fd, kept] : route->moved) {
    // The descriptor keeps its text or binary mode; as unbuffered as on a console, so that each
    // call's text leaves at once, in the order of the calls.
    _setmode(pipeFd, ModeOf(fd));
    _dup2(pipeFd, fd);
    std::setvbuf(fd == 1 ? stdout : stderr, nullptr, _IONBF, 0);
  }
  _close(pipeFd);
  route_ = std::move(route);
}

ConsoleText::~ConsoleText() {
  if (!route_) return;
  std::fflush(stdout);
  std::fflush(stderr);
  // Back to the console: the pipe's write ends close, and the writer ends after the last text.
  for (const auto& [fd, kept] : route_->moved) _dup2(kept, fd);
  if (route_->writer.joinable()) route_->writer.join();
  for (const auto& [fd, kept] : route_->moved) _close(kept);
}

}  // namespace vdx::support
