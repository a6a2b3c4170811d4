/*
 * Gives the engine tests a behaviour that logs its lifecycle calls as text, and a common 60 Hz
 * time step. Tests share one journal between recorders, then compare its order with the expected
 * one. Optional callbacks let a test act from inside a call.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gw::test {

// Writes "<label>.<event>" into a shared journal for every lifecycle call.
class Recorder : public Behaviour {
 public:
  // The journal is borrowed and must outlive the recorder, because OnDestroy still writes to it.
  Recorder(std::vector<std::string>* journal, std::string label, int order = 0)
      : m_journal(journal), m_label(std::move(label)), m_order(order) {}

  int ExecutionOrder() const override { return m_order; }
  void Awake() override { Note("Awake"); }
  // The entry is written before the callback runs, so whatever the callback logs comes after it.
  void Start() override { Note("Start"); if (onStart) onStart(*this); }
  void Update() override { Note("Update"); if (onUpdate) onUpdate(*this); }
  void OnDestroy() override { Note("OnDestroy"); if (onDestroy) onDestroy(*this); }
  void OnCollisionEnter(GameObject& other) override { Note("Collision:" + other.name()); }
  void OnTriggerEnter(GameObject& other) override { Note("Trigger:" + other.name()); }

  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onDestroy;

  void Note(const std::string& event) { m_journal->push_back(m_label + "." + event); }

 private:
  std::vector<std::string>* m_journal;
  std::string m_label;
  int m_order;
};

inline constexpr float kDt = 1.0f / 60.0f;

}  // namespace gw::test
