#include "platform/service_log.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex lock;
ServiceLog::Sink sink;

}  // namespace

void ServiceLog::Write(const std::string& line) {
  std::lock_guard<std::mutex> guard(lock);
  if (sink)
    sink(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

void ServiceLog::SetSink(Sink new_sink) {
  std::lock_guard<std::mutex> guard(lock);
  sink = std::move(new_sink);
}

}  // namespace platform
