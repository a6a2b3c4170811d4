/*
 * Builds one spdlog logger on first use and changes its sink list at run time. AddSink() stores a
 * wrapper, not the sink it was given, and RemoveSink() looks through that wrapper to find it
 * again. Capture uses the pair to hook in an in-memory sink for its own lifetime. The sink list
 * has no lock of its own, so change it while no other thread is logging.
 */
#include "platform/log.h"

#include "platform/log_escape.h"

#include <algorithm>
#include <iostream>
#include <mutex>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace gw::log {

namespace {

std::shared_ptr<spdlog::logger>& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto sink = std::make_shared<EscapingSink>(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    auto l = std::make_shared<spdlog::logger>("gw", sink);
    // Reaches only the sinks present now; one added later keeps its own pattern.
    l->set_pattern("[%H:%M:%S.%e] [%l] %v");
    l->set_level(spdlog::level::info);
    l->flush_on(spdlog::level::warn);
    return l;
  }();
  return logger;
}

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> lines() {
    // The base class holds this same mutex while it calls sink_it_(), so the copy never meets a
    // half-done append. Locking again inside sink_it_() would deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    return m_lines;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // The payload is a view that need not outlive the call, so its text is copied. It is the bare
    // message, without the time and level prefix.
    m_lines.emplace_back(msg.payload.data(), msg.payload.size());
  }
  void flush_() override {}

 private:
  std::vector<std::string> m_lines;
};

}  // namespace

spdlog::logger& Get() { return *Logger(); }

bool AddFile(const std::string& path) {
  try {
    // The sink's constructor opens the file and throws on failure, before AddSink() runs, so the
    // sink list is then unchanged.
    AddSink(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false));
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    Get().error("cannot open log file '{}': {}", path, e.what());
    return false;
  }
}

// Every sink is reached through an escaping wrapper: texts from outside (server
// replies, file names, names) may hold bytes that are not UTF-8.
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink) {
  Logger()->sinks().push_back(std::make_shared<EscapingSink>(std::move(sink)));
}

void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
  auto& sinks = Logger()->sinks();
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
                             [&](const std::shared_ptr<spdlog::sinks::sink>& s) {
                               auto* wrapper = dynamic_cast<EscapingSink*>(s.get());
                               // The first test covers a caller that passes the wrapper itself,
                               // the second one that passes the original sink.
                               return s == sink || (wrapper && wrapper->Inner() == sink);
                             }),
              sinks.end());
}

void SetLevel(spdlog::level::level_enum level) { Logger()->set_level(level); }

Capture::Capture() : m_sink(std::make_shared<CaptureSink>()) { AddSink(m_sink); }

Capture::~Capture() { RemoveSink(m_sink); }

// The cast holds because the constructor puts nothing but a CaptureSink into m_sink.
std::vector<std::string> Capture::lines() const { return static_cast<CaptureSink&>(*m_sink).lines(); }

bool Capture::Contains(std::string_view text) const {
  for (const auto& l : lines()) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace gw::log
