/*
 * Passes each line to the sink, to standard error or nowhere, with one mutex guarding both
 * settings.
 */
#include "platform/service_log.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex log_lock;
ServiceLog::Sink sink;
bool verbose = false;

}  // namespace

void ServiceLog::Write(const std::string& line) {
  // Held while the sink runs, so lines arrive one at a time; a sink must not call ServiceLog
  // itself.
  std::lock_guard<std::mutex> guard(log_lock);
  if (sink)
    sink(line);
  else if (verbose)
    std::fprintf(stderr, "%s%s\n", kPrefix, line.c_str());
}

void ServiceLog::SetVerbose(bool value) {
  std::lock_guard<std::mutex> guard(log_lock);
  verbose = value;
}

void ServiceLog::SetSink(Sink new_sink) {
  std::lock_guard<std::mutex> guard(log_lock);
  sink = std::move(new_sink);
}

}  // namespace platform
